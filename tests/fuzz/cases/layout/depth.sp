[DEAFULTGP]
Name=深度行情
CmdNum=3
Root=SPLIT0

[SPLIT0]
Vertical=0
Share=320
First=SPLIT1
Second=SPLIT4

[SPLIT1]
Vertical=0
Share=500
First=SPLIT2
Second=SPLIT3

[SPLIT2]
Vertical=1
Share=600
First=STEP0
Second=STEP1

[STEP0]
UnitType=HQ10_UNIT

[STEP1]
UnitType=QUEUE_UNIT

[SPLIT3]
Vertical=1
Share=400
First=STEP2
Second=STEP3

[STEP2]
UnitType=LOWHQ_UNIT

[STEP3]
UnitType=TICK2_UNIT

[SPLIT4]
Vertical=1
Share=500
First=SPLIT5
Second=SPLIT8

[SPLIT5]
Vertical=0
Share=500
First=SPLIT6
Second=SPLIT7

[SPLIT6]
Vertical=0
Share=500
First=STEP4
Second=STEP5

[STEP4]
UnitType=SCANCEL_UNIT

[STEP5]
UnitType=TCANCEL_UNIT

[SPLIT7]
Vertical=0
Share=500
First=STEP6
Second=STEP7

[STEP6]
UnitType=WTRANK_UNIT

[STEP7]
UnitType=HYCJ_UNIT

[SPLIT8]
Vertical=0
Share=500
First=SPLIT9
Second=SPLIT10

[SPLIT9]
Vertical=0
Share=500
First=STEP8
Second=STEP9

[STEP8]
UnitType=FJB_UNIT

[STEP9]
UnitType=FSB_UNIT

[SPLIT10]
Vertical=0
Share=500
First=STEP10
Second=SPLIT11

[STEP10]
UnitType=MMP_UNIT

[SPLIT11]
Vertical=1
Share=500
First=STEP11
Second=STEP12

[STEP11]
UnitType=BTURN_UNIT

[STEP12]
UnitType=STURN_UNIT
