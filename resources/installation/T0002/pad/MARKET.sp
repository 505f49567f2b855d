[DEAFULTGP]
Name=市场监控
CmdNum=2
Root=SPLIT0

[SPLIT0]
Vertical=0
Share=760
First=SPLIT1
Second=SPLIT3

[SPLIT1]
Vertical=1
Share=720
First=STEP0
Second=SPLIT2

[STEP0]
UnitType=ZHSORT_UNIT
SortNum=3
GPType=6
SortOpt=012345678

[SPLIT2]
Vertical=0
Share=420
First=STEP1
Second=STEP2

[STEP1]
UnitType=ZST_UNIT

[STEP2]
UnitType=KLIST_UNIT

[SPLIT3]
Vertical=1
Share=500
First=STEP3
Second=STEP4

[STEP3]
UnitType=RADAR_UNIT

[STEP4]
UnitType=RMWARN_UNIT
