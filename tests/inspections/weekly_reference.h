#pragma once
// The weekly summary of the inspectors' work as it was first written: one
// counting sub-query per column, with the place-holders MYFILTER02 (object
// kinds on B.COD_IDENT) and MYFILTER03 (supervision on B.TYP_NADZOR) inside
// each, the period as :P1 and :P2. Tests compare the viewer's statement with it.
inline const char* const kWeeklyReference =
    "select DISTINCT A.TMP, D.FULL_NAME as RAION, "
    "(select count(*) from PROV_OB B where B.ID_RAION=A.ID_RAION and B.FAM=A.TMP and B.DAT_F between :P1 and :P2 and "
    "B.TIP_P=1 MYFILTER02 MYFILTER03) as KOLPROV_OB1, "
    "(select count(*) from PROV_OB B where B.ID_RAION=A.ID_RAION and B.FAM=A.TMP and B.DAT_F between :P1 and :P2 and "
    "B.TIP_P=2 MYFILTER02 MYFILTER03) as KOLPROV_OB2, "
    "(select count(*) from PROV_OB B where B.ID_RAION=A.ID_RAION and B.FAM=A.TMP and B.DAT_F between :P1 and :P2 and "
    "B.TIP_P=8 MYFILTER02 MYFILTER03) as KOLPROV_OB8, "
    "(select count(*) from PROV_OB B where B.ID_RAION=A.ID_RAION and B.FAM=A.TMP and B.DAT_F between :P1 and :P2 and "
    "B.TIP_P not in (1,2,8) MYFILTER02 MYFILTER03) as KOLPROV_OB3, "
    "(select count(*) from OB_ACT B  where B.ID_RAION=A.ID_RAION and B.FAM=A.TMP and B.DAT_VIP between :P1 and :P2 "
    "MYFILTER02 MYFILTER03) as KOLOB_ACT, "
    "(select sum(B.KOL_M) from OB_ACT B where B.ID_RAION=A.ID_RAION and B.FAM=A.TMP and B.DAT_VIP between :P1 and :P2 "
    "and B.KOL_M is not null MYFILTER02 MYFILTER03) as KOLOB_ACTPUNKT, "
    "(select count(*) from OB_PREDP B  where B.ID_RAION=A.ID_RAION and B.FAM=A.TMP and B.DAT between :P1 and :P2 "
    "MYFILTER02 MYFILTER03) as KOLOB_PREDP, "
    "(select sum(B.KOL_M) from OB_PREDP B where B.ID_RAION=A.ID_RAION and B.FAM=A.TMP and B.DAT between :P1 and :P2 "
    "and B.KOL_M is not null MYFILTER02 MYFILTER03) as KOLOB_PREDPPUNKT, "
    "(select count(*) from OB_PREDP B  where B.ID_RAION=A.ID_RAION and B.FAM=A.TMP and B.DAT_K_P between :P1 and :P2 "
    "MYFILTER02 MYFILTER03) as KOLOB_PREDPCONTROL, "
    "(select sum(B.KOL_M) from OB_PREDP B where B.ID_RAION=A.ID_RAION and B.FAM=A.TMP and B.DAT_K_P between :P1 and "
    ":P2 and B.KOL_M is not null MYFILTER02 MYFILTER03) as KOLOB_PREDPCONTROLPUNKT, "
    "(select sum(B.KOL_NV) from OB_PREDP B where B.ID_RAION=A.ID_RAION and B.FAM=A.TMP and B.DAT_K_P between :P1 and "
    ":P2 and B.KOL_NV is not null MYFILTER02 MYFILTER03) as KOLOB_PREDPCONTROLPUNKTNEISP, "
    "(select count(*) from OB_ADMPR B  where B.ID_RAION=A.ID_RAION and B.FAM=A.TMP and B.DAT_PRTCL between :P1 and :P2 "
    "MYFILTER02 MYFILTER03) as KOLPRTCL, "
    "(select count(*) from OB_ADMPR B  where B.ID_RAION=A.ID_RAION and B.FAM=A.TMP and B.DAT_POST between :P1 and :P2 "
    "MYFILTER02 MYFILTER03) as KOLPOSTAN, "
    "(select count(*) from OB_ADMPR B  where B.ID_RAION=A.ID_RAION and B.FAM=A.TMP and B.DAT_POST between :P1 and :P2 "
    "and B.TIP_AD_PR='Штраф' MYFILTER02 MYFILTER03) as KOLPOSTANSHTRAF, "
    "(select sum(B.SUMMA) from OB_ADMPR B  where B.ID_RAION=A.ID_RAION and B.FAM=A.TMP and B.DAT_POST between :P1 and "
    ":P2 and B.TIP_AD_PR='Штраф' and B.SUMMA is not null MYFILTER02 MYFILTER03) as KOLPOSTANSHTRAFSUMMA "
    "from FIO A JOIN DISP_RAION D ON D.COD=A.ID_RAION where ((A.UVOLEN is null)or(A.UVOLEN<>'Y'))";
