#include "shell/global.h"

#include "platform/text/russian_text.h"

TGlobal Global;

int schemaCodeOf(const QString& version)
{
    const int colon = version.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return 0;
    bool ok = false;
    const int code = version.mid(colon + 1).trimmed().toInt(&ok);
    return ok ? code : 0;
}

QString BuildVersionCaption(const QString& vers)
{
    QString month;
    bool ok = false;
    const int m = vers.mid(4, 2).toInt(&ok);
    if (ok && vers.mid(4, 2).size() == 2)
        month = rutext::MonthNameRu(false, m); // empty for a number that is no month
    QString build;
    const int open = vers.indexOf(QLatin1Char('('));
    const int close = vers.indexOf(QLatin1Char(')'), open);
    if (open >= 0 && close > open)
        build = vers.mid(open, close - open + 1);
    return QStringLiteral("Версия КЕСТОР: ") + month + build + QStringLiteral(" 20") + vers.mid(1, 2) +
           QStringLiteral("г.");
}

GlobalContext::GlobalContext()
    : tag_(Global.Tag), typ_(Global.typ_nadzor), idpr_(Global.ID_PR_OB), pprRaion_(Global.ppr_result_id_raion),
      pprUni_(Global.ppr_result_uni), blanc_(Global.blanc_type_doc)
{
}

GlobalContext::~GlobalContext()
{
    Global.Tag = tag_;
    Global.typ_nadzor = typ_;
    Global.ID_PR_OB = idpr_;
    Global.ppr_result_id_raion = pprRaion_;
    Global.ppr_result_uni = pprUni_;
    Global.blanc_type_doc = blanc_;
}
