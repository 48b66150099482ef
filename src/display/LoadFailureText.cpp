/*
 * Turns a load failure into its localised message. The built-in texts are registered once, then
 * the status picks a text. That text takes the file name and, for TooLarge, a size line built from
 * the header's pixel size or the byte count.
 */
#include "display/LoadFailureText.h"

#include "platform/Lang.h"

// Called before every message; the static flag's initialiser adds the defaults only once.
void RegisterViewTexts()
{
    // clang-format off
    static constexpr TLangText Texts[] = {
        {"MSG_DECODE_NOT_FORMAT", "%1 は名前の示す形式の画像ではありません"},
        {"MSG_DECODE_CORRUPT", "%1 は壊れているため表示できません"},
        {"MSG_DECODE_TRUNCATED", "%1 は途中で切れています"},
        {"MSG_DECODE_TOO_LARGE", "%1 は大きすぎて表示できません (%2)"},
        {"MSG_DECODE_CANNOT_READ", "%1 を読み込めません"},
        {"MSG_SIZE_PIXELS", "%1 × %2 ピクセル"},
        {"MSG_SIZE_BYTES", "%1 バイト"},
    };
    // clang-format on
    static const bool done = (Lang::AddDefaults(Texts), true);
    (void)done;
}

static QString SizeText(const TLoadFailure& failure)
{
    // The header's pixel size is preferred; the byte count is used only when no valid size is
    // known.
    if (failure.ImageSize.isValid())
        return Lang::Text(QStringLiteral("MSG_SIZE_PIXELS"))
            .arg(failure.ImageSize.width())
            .arg(failure.ImageSize.height());
    return Lang::Text(QStringLiteral("MSG_SIZE_BYTES")).arg(failure.FileSize);
}

QString LoadFailureText(const TLoadFailure& failure)
{
    RegisterViewTexts();
    switch (failure.Status) {
    // Ok has no message and falls through to the empty string, as does any value outside these
    // cases.
    case TDecodeStatus::Ok:
        break;
    case TDecodeStatus::NotThisFormat:
        return Lang::Text(QStringLiteral("MSG_DECODE_NOT_FORMAT")).arg(failure.Name);
    case TDecodeStatus::Corrupt:
        return Lang::Text(QStringLiteral("MSG_DECODE_CORRUPT")).arg(failure.Name);
    case TDecodeStatus::Truncated:
        return Lang::Text(QStringLiteral("MSG_DECODE_TRUNCATED")).arg(failure.Name);
    case TDecodeStatus::TooLarge:
        // The multi-argument arg fills %1 and %2 in one pass, so a name containing "%2" is not
        // replaced again.
        return Lang::Text(QStringLiteral("MSG_DECODE_TOO_LARGE")).arg(failure.Name, SizeText(failure));
    case TDecodeStatus::CannotRead:
        return Lang::Text(QStringLiteral("MSG_DECODE_CANNOT_READ")).arg(failure.Name);
    }
    return QString();
}
