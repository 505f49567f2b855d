[DEAFULTGP]
Name=看盘版面
CmdNum=1
Root=SPLIT0

[SPLIT0]
Vertical=0
Share=840
First=SPLIT1
Second=SPLIT4

[SPLIT1]
Vertical=1
Share=420
First=STEP0
Second=SPLIT2

[STEP0]
UnitType=HQGRID_UNIT

[SPLIT2]
Vertical=0
Share=400
First=STEP1
Second=SPLIT3

[STEP1]
UnitType=ZST_UNIT

[SPLIT3]
Vertical=0
Share=760
First=STEP2
Second=STEP3

[STEP2]
UnitType=FXT_UNIT
FXPeriod=4

[STEP3]
UnitType=CB_UNIT

[SPLIT4]
Vertical=1
Share=660
First=STEP4
Second=STEP5

[STEP4]
UnitType=HQ_UNIT

[STEP5]
UnitType=TICK_UNIT
