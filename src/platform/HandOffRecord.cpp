/*
 * Writes and reads the hand-off record. Encode and EncodeActivationToken both build it through
 * EncodeText and differ only in dwData. Decode parses one record from the front of a buffer that
 * may still be filling, and says how many bytes it needs.
 */
#include "platform/HandOffRecord.h"

#include <QtEndian>

namespace HandOffRecord {

namespace {

QByteArray EncodeText(const QString& path, uint32_t dwData)
{
    const auto units = uint32_t(path.size());
    // For a 3-unit path cbData is 7: six bytes of units and one zero byte, making a 15-byte
    // record.
    const uint32_t cbData = 2 * units + 1;
    // Zero-filled, so the terminator byte needs no write of its own.
    QByteArray record(HeaderSize + qsizetype(cbData), '\0');
    char* out = record.data();
    qToLittleEndian<uint32_t>(dwData, out);
    qToLittleEndian<uint32_t>(cbData, out + 4);
    // Each unit as UTF-16LE; the last byte stays zero, the first half of the
    // terminator.
    const char16_t* text = reinterpret_cast<const char16_t*>(path.utf16());
    for (uint32_t i = 0; i < units; ++i)
        qToLittleEndian<uint16_t>(uint16_t(text[i]), out + HeaderSize + 2 * i);
    return record;
}

} // namespace

QByteArray Encode(const QString& path)
{
    return EncodeText(path, 0);
}

QByteArray EncodeActivationToken(const QString& token)
{
    return EncodeText(token, ActivationTokenTag);
}

TDecoded Decode(const QByteArray& bytes)
{
    TDecoded result;
    if (bytes.size() < HeaderSize)
        return result;
    const char* in = bytes.constData();
    result.DwData = qFromLittleEndian<uint32_t>(in);
    result.CbData = qFromLittleEndian<uint32_t>(in + 4);
    // Checked before Needed is set, so a header claiming a huge size never makes the caller wait
    // for it.
    if (result.CbData > MaxDataSize) {
        result.Status = TStatus::Invalid;
        return result;
    }
    result.Needed = HeaderSize + qsizetype(result.CbData);
    if (bytes.size() < result.Needed)
        return result;

    // cbData 0 carries no unit at all (and no terminator byte): an empty path.
    const uint32_t units = result.CbData == 0 ? 0 : (result.CbData - 1) / 2;
    QString path;
    path.reserve(qsizetype(units));
    for (uint32_t i = 0; i < units; ++i) {
        const auto unit = qFromLittleEndian<uint16_t>(in + HeaderSize + 2 * i);
        // A zero unit ends the path early; any units after it are ignored.
        if (unit == 0)
            break;
        path.append(QChar(char16_t(unit)));
    }
    result.Path = path;
    result.Status = TStatus::Complete;
    return result;
}

} // namespace HandOffRecord
