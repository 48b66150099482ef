#include "decode/EmbeddedProfile.h"

#include <cstring>
#include <vector>

namespace EmbeddedProfile {

namespace {

uint8_t At(const QByteArray& bytes, int64_t pos)
{
    return uint8_t(bytes[qsizetype(pos)]);
}

bool HasAt(const QByteArray& bytes, int64_t pos, const char* text, size_t length)
{
    return pos >= 0 && pos + int64_t(length) <= bytes.size()
        && std::memcmp(bytes.constData() + pos, text, length) == 0;
}

// One APP2 chunk of a JPEG's profile: where its data lies in the file.
struct TChunk {
    int64_t Offset = 0;
    int64_t Size = -1;  // -1: not seen
};

constexpr char IccMarker[] = "ICC_PROFILE";  // with its terminating zero: 12 bytes
constexpr int64_t IccHeader = sizeof IccMarker + 2;  // + sequence number and count

// The chunks, in sequence order, joined; empty unless every chunk of one
// count came exactly once.
QByteArray JoinChunks(const QByteArray& bytes, const std::vector<TChunk>& chunks)
{
    int64_t total = 0;
    for (const TChunk& chunk : chunks) {
        if (chunk.Size < 0)
            return {};
        total += chunk.Size;
    }
    if (total == 0 || total > MaxBytes)
        return {};
    QByteArray profile;
    profile.reserve(qsizetype(total));
    for (const TChunk& chunk : chunks)
        profile.append(bytes.constData() + chunk.Offset, qsizetype(chunk.Size));
    return profile;
}

// Past the data sub-blocks starting at pos and their zero terminator; -1 when
// the bytes end first. Each block's bytes are appended to data when given.
int64_t SkipSubBlocks(const QByteArray& bytes, int64_t pos, QByteArray* data)
{
    while (pos < bytes.size()) {
        const int64_t size = At(bytes, pos);
        if (size == 0)
            return pos + 1;
        if (pos + 1 + size > bytes.size())
            return -1;
        if (data) {
            if (data->size() + size > MaxBytes)
                return -1;
            data->append(bytes.constData() + pos + 1, qsizetype(size));
        }
        pos += 1 + size;
    }
    return -1;
}

int64_t ColorTableBytes(uint8_t packed)
{
    return (packed & 0x80) ? 3 * (int64_t(2) << (packed & 7)) : 0;
}

} // namespace

QByteArray FromJpeg(const QByteArray& bytes)
{
    if (!HasAt(bytes, 0, "\xFF\xD8", 2))
        return {};
    std::vector<TChunk> chunks;  // sized by the first chunk's count
    int64_t pos = 2;
    const int64_t size = bytes.size();
    while (pos < size && At(bytes, pos) == 0xFF) {
        while (pos < size && At(bytes, pos) == 0xFF)
            ++pos;  // fill bytes
        if (pos >= size)
            break;
        const uint8_t marker = At(bytes, pos++);
        if (marker == 0xDA || marker == 0xD9)
            break;  // start of scan, end of image: no more header segments
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;  // TEM and RSTn stand alone
        if (pos + 2 > size)
            break;
        const int64_t length = (int64_t(At(bytes, pos)) << 8) | At(bytes, pos + 1);
        if (length < 2 || pos + length > size)
            break;
        const int64_t data = pos + 2, dataSize = length - 2;
        pos += length;
        if (marker != 0xE2 || dataSize < IccHeader || !HasAt(bytes, data, IccMarker, sizeof IccMarker))
            continue;
        const int sequence = At(bytes, data + sizeof IccMarker);
        const int count = At(bytes, data + sizeof IccMarker + 1);
        if (chunks.empty())
            chunks.resize(size_t(count));
        if (count == 0 || size_t(count) != chunks.size() || sequence < 1 || sequence > count)
            return {};
        TChunk& chunk = chunks[size_t(sequence - 1)];
        if (chunk.Size >= 0)
            return {};  // the same chunk twice
        chunk = {data + IccHeader, dataSize - IccHeader};
    }
    return chunks.empty() ? QByteArray() : JoinChunks(bytes, chunks);
}

QByteArray FromGif(const QByteArray& bytes)
{
    if (!HasAt(bytes, 0, "GIF87a", 6) && !HasAt(bytes, 0, "GIF89a", 6))
        return {};
    if (bytes.size() < 13)
        return {};
    int64_t pos = 13 + ColorTableBytes(At(bytes, 10));
    while (pos >= 0 && pos < bytes.size()) {
        const uint8_t introducer = At(bytes, pos);
        if (introducer == 0x21) {  // extension: label, then sub-blocks
            if (pos + 2 > bytes.size())
                return {};
            const bool application = At(bytes, pos + 1) == 0xFF;
            pos += 2;
            if (application && HasAt(bytes, pos, "\x0B" "ICCRGBG1" "012", 12)) {
                QByteArray profile;
                if (SkipSubBlocks(bytes, pos + 12, &profile) < 0)
                    return {};
                return profile;
            }
            pos = SkipSubBlocks(bytes, pos, nullptr);
        } else if (introducer == 0x2C) {  // image: descriptor, colour table, LZW code size, data
            if (pos + 10 > bytes.size())
                return {};
            pos += 10 + ColorTableBytes(At(bytes, pos + 9)) + 1;
            pos = SkipSubBlocks(bytes, pos, nullptr);
        } else {
            break;  // the trailer, or bytes no GIF has here
        }
    }
    return {};
}

} // namespace EmbeddedProfile
