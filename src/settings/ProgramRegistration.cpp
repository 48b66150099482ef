/*
 * Checks and completes an external program's record as its registration dialog confirms it. A
 * missing path, or an angle bracket in the path or the parameter, is refused before anything is
 * changed; only then are the name and parameter cleaned and filled in.
 */
#include "settings/ProgramRegistration.h"

namespace {

bool HasAngle(const QString& text)
{
    return text.contains(QLatin1Char('<')) || text.contains(QLatin1Char('>'));
}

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
    if (HasAngle(record.Path))
        return TRegistrationCheck::AngleInPath;
    if (HasAngle(record.Param))
        return TRegistrationCheck::AngleInParam;
    // Angles are removed before the empty check, so a name typed as "<>" also falls back to the
    // file name.
    record.Name = WithoutAngles(record.Name);
    if (record.Name.isEmpty())
        record.Name = record.Path.mid(record.Path.lastIndexOf(QLatin1Char('/')) + 1);
    if (record.Param.isEmpty())
        record.Param = QStringLiteral("%File%");
    return TRegistrationCheck::Ok;
}
