#include "settings/ProgramRegistration.h"

namespace {

QString WithoutAngles(QString text)
{
    text.remove(QLatin1Char('<'));
    text.remove(QLatin1Char('>'));
    return text;
}

} // namespace

TRegistrationCheck CheckRegistration(TProgramRec& record)
{
    if (record.Path.isEmpty())
        return TRegistrationCheck::NoProgram;
    if (record.Path.contains(QLatin1Char('<')) || record.Path.contains(QLatin1Char('>')))
        return TRegistrationCheck::AngleInPath;
    record.Name = WithoutAngles(record.Name);
    record.Param = WithoutAngles(record.Param);
    if (record.Name.isEmpty())
        record.Name = record.Path.mid(record.Path.lastIndexOf(QLatin1Char('/')) + 1);
    if (record.Param.isEmpty())
        record.Param = QStringLiteral("%File%");
    return TRegistrationCheck::Ok;
}
