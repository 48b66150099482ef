/*
 * Tests TMatrixShaper, a fast RGB-to-RGB conversion built from a source and a monitor ICC profile,
 * by comparing it with littleCMS. Make returns null for profiles it refuses, such as those with
 * lookup tables, non-RGB profiles or a missing profile. The exhaustive test converts all 2^24
 * colours with ConvertBgra and compares them with cmsDoTransform for the same pair. Other tests
 * check that ARGB byte order gives the same result as BGRA, and when IsNearIdentity holds.
 */
#include <gtest/gtest.h>
#include <lcms2.h>

#include <memory>
#include <vector>

#include "TestFiles.h"
#include "decode/MatrixShaper.h"

namespace {

// Lets unique_ptr close littleCMS profile handles, which are void pointers.
struct TProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using TProfile = std::unique_ptr<void, TProfileCloser>;

// A profile file, or littleCMS's built-in sRGB for an empty name.
TProfile Open(const QString& path)
{
    if (path.isEmpty())
        return TProfile(cmsCreate_sRGBProfile());
    const QByteArray icc = TestFiles::Read(path);
    // littleCMS returns null when the file is missing or is not a profile, which the caller's
    // ASSERT reports.
    return TProfile(cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size())));
}

// Every 8-bit colour once, as B,G,R,A bytes with alpha counting down.
std::vector<uint8_t> EveryColour()
{
    // 2^24 pixels of 4 bytes each, 64 MiB.
    std::vector<uint8_t> pixels(size_t(1) << 26);
    for (uint32_t i = 0; i < (1u << 24); ++i) {
        // Colour index i holds blue in its low byte and red in its high byte. Alpha is the
        // inverted low byte, so 0x123456 gives B 0x56, G 0x34, R 0x12, A 0xA9, and any code that
        // writes alpha shows up.
        pixels[4 * i] = uint8_t(i);
        pixels[4 * i + 1] = uint8_t(i >> 8);
        pixels[4 * i + 2] = uint8_t(i >> 16);
        pixels[4 * i + 3] = uint8_t(~i);
    }
    return pixels;
}

struct TPair {
    const char* Source;  // a profile file; empty: built-in sRGB
    const char* Monitor;
};

class MatrixShaperPairs : public ::testing::TestWithParam<TPair> {};

// All 2^24 colours against littleCMS's own transform of the same pair with
// the viewer's flags: within one level per channel, alpha untouched.
TEST_P(MatrixShaperPairs, MatchesLittleCmsOnEveryColour)
{
    const TPair pair = GetParam();
    const TProfile source = Open(pair.Source), monitor = Open(pair.Monitor);
    ASSERT_TRUE(source && monitor);
    const auto fast = TMatrixShaper::Make(source.get(), monitor.get());
    ASSERT_NE(fast, nullptr);
    cmsHTRANSFORM reference = cmsCreateTransform(source.get(), TYPE_BGRA_8, monitor.get(), TYPE_BGRA_8,
                                                 INTENT_RELATIVE_COLORIMETRIC, 0);
    ASSERT_NE(reference, nullptr);
    std::vector<uint8_t> ours = EveryColour(), theirs = ours;
    const std::vector<uint8_t> original = ours;
    fast->ConvertBgra(ours.data(), 1 << 24);
    cmsDoTransform(reference, theirs.data(), theirs.data(), 1u << 24);
    cmsDeleteTransform(reference);
    int worst = 0;
    size_t changed = 0, worstAt = 0;
    for (size_t i = 0; i < ours.size(); i += 4) {
        // ASSERT stops at the first changed alpha rather than reporting millions of failures.
        ASSERT_EQ(ours[i + 3], original[i + 3]) << "alpha of colour " << i / 4;
        for (size_t c = 0; c < 3; ++c) {
            const int difference = std::abs(ours[i + c] - theirs[i + c]);
            if (difference > worst) {
                worst = difference;
                // The colour index is printed in hex, which reads directly as 0xRRGGBB.
                worstAt = i / 4;
            }
            changed += ours[i + c] != original[i + c];
        }
    }
    EXPECT_LE(worst, 1) << "at colour " << std::hex << worstAt;
    // More than 2^20 changed channel values rules out a shaper that returns its input unchanged.
    EXPECT_GT(changed, size_t(1) << 20) << "nothing was converted";
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, MatrixShaperPairs,
    ::testing::Values(TPair{"/usr/share/color/icc/colord/AdobeRGB1998.icc", ""},
                      TPair{"/usr/share/color/icc/colord/ProPhotoRGB.icc", ""},
                      TPair{"/usr/share/color/icc/colord/SwappedRedAndGreen.icc", ""},
                      TPair{"/usr/share/color/icc/compatibleWithAdobeRGB1998.icc", ""},
                      TPair{"", "/usr/share/color/icc/colord/AdobeRGB1998.icc"},
                      TPair{"/usr/share/color/icc/colord/ProPhotoRGB.icc",
                            "/usr/share/color/icc/colord/WideGamutRGB.icc"},
                      // Tabulated tone curves rather than parametric ones.
                      TPair{"/usr/share/color/icc/CineonLog_M.icc", ""},
                      TPair{"", "/usr/share/color/icc/CineonLog_M.icc"}));

// The same conversion for pixels stored A,R,G,B.
TEST(MatrixShaper, ArgbBytesMatchBgraBytes)
{
    const TProfile source = Open("/usr/share/color/icc/colord/AdobeRGB1998.icc"), monitor = Open("");
    const auto fast = TMatrixShaper::Make(source.get(), monitor.get());
    ASSERT_NE(fast, nullptr);
    std::vector<uint8_t> bgra = EveryColour();
    // Keeps the first 2^16 colours, all with red 0, so the test stays small.
    bgra.resize(4 << 16);
    std::vector<uint8_t> argb(bgra.size());
    // Reverses each pixel's four bytes, turning B,G,R,A into A,R,G,B.
    for (size_t i = 0; i < bgra.size(); i += 4)
        for (size_t c = 0; c < 4; ++c)
            argb[i + c] = bgra[i + 3 - c];
    fast->ConvertBgra(bgra.data(), 1 << 16);
    fast->ConvertArgb(argb.data(), 1 << 16);
    // The ARGB result, read back in reverse, must equal the BGRA result exactly, not just within a
    // level.
    for (size_t i = 0; i < bgra.size(); i += 4)
        for (size_t c = 0; c < 4; ++c)
            ASSERT_EQ(argb[i + c], bgra[i + 3 - c]) << i / 4;
}

// Only a pair of profiles that leaves every colour within a level of itself
// counts as the identity.
TEST(MatrixShaper, IdentityOnlyForTheSameColours)
{
    const TProfile srgb = Open(""), otherSrgb = Open(""),
                   adobe = Open("/usr/share/color/icc/colord/AdobeRGB1998.icc");
    // Two separately created sRGB profiles still count as the identity.
    EXPECT_TRUE(TMatrixShaper::Make(srgb.get(), otherSrgb.get())->IsNearIdentity());
    EXPECT_FALSE(TMatrixShaper::Make(adobe.get(), srgb.get())->IsNearIdentity());
    // Gamma 2.2 against sRGB's curve on the same primaries: one matrix, other tones.
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    // The sRGB primaries with a D65-like white, so only the tone curve differs from sRGB.
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsToneCurve* const curves[3] = {gamma, gamma, gamma};
    const TProfile gamma22(cmsCreateRGBProfile(&white, &primaries, curves));
    cmsFreeToneCurve(gamma);
    EXPECT_FALSE(TMatrixShaper::Make(gamma22.get(), srgb.get())->IsNearIdentity());
}

// A profile whose colours littleCMS takes from a lookup table, or that is
// not RGB, is left to littleCMS.
TEST(MatrixShaper, RefusesProfilesWithTables)
{
    const TProfile srgb = Open("");
    TProfile withTable(cmsCreate_sRGBProfile());
    cmsPipeline* table = cmsPipelineAlloc(nullptr, 3, 3);
    ASSERT_NE(table, nullptr);
    // An identity pipeline written as the AToB0 tag gives sRGB a lookup table without changing its
    // colours.
    cmsPipelineInsertStage(table, cmsAT_END, cmsStageAllocIdentity(nullptr, 3));
    ASSERT_TRUE(cmsWriteTag(withTable.get(), cmsSigAToB0Tag, table));
    cmsPipelineFree(table);
    const TProfile gray = Open("/usr/share/color/icc/Gray.icc");
    const TProfile lab = Open("/usr/share/color/icc/LCMSLABI.ICM");
    const struct {
        const char* Name;
        void* Source;
        void* Monitor;
    } cases[] = {
        {"table in the source", withTable.get(), srgb.get()},
        {"table in the monitor", srgb.get(), withTable.get()},
        {"grey source", gray.get(), srgb.get()},
        {"Lab monitor", srgb.get(), lab.get()},
        {"no profile", nullptr, srgb.get()},
    };
    // Each case, including a null source, must make Make return null.
    for (const auto& c : cases)
        EXPECT_EQ(TMatrixShaper::Make(c.Source, c.Monitor), nullptr) << c.Name;
}

} // namespace
