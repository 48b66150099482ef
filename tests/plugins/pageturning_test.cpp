// The pages of a multi-page TIFF turned through the image list, as the page
// commands do: a real loader over a real folder, our TIFF plug-in reading
// each page on the loader's thread with the first page's decode parameters
// (colour management, background), and the first page again whenever the
// document is opened anew.

#include "PluginTest.h"

#include <QDir>

#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "decode/DecodePicture.h"
#include "imagelist/uImgMan.h"

namespace {

const QString AdobeRgb = QStringLiteral("/usr/share/color/icc/colord/AdobeRGB1998.icc");
const QString Srgb = QStringLiteral("/usr/share/color/icc/sRGB.icc");

struct TPageLook {
    QSize Size;
    QRgb Colour;  // opaque, or with alpha: shown on Back
};
// Pages of clearly different colours and sizes; the last one half
// transparent.
const TPageLook Looks[] = {
    {{200, 150}, qRgb(200, 30, 30)},
    {{120, 160}, qRgb(30, 200, 30)},
    {{90, 60}, qRgba(30, 30, 200, 128)},
};

class PageTurningTest : public TPluginTest {
protected:
    void SetUp() override
    {
        TPluginTest::SetUp();
        Folder = Dir.path() + "/pics/";
        ASSERT_TRUE(QDir().mkpath(Folder));
    }

    void TearDown() override { Manager.reset(); }

    // The three pages as PNGs p0..p2, and the TIFF of them at path
    // (ImageMagick; the first page tagged with firstProfile when given).
    void WriteDocument(const QString& path, const QString& firstProfile = {})
    {
        QStringList args;
        for (int k = 0; k < 3; ++k) {
            QImage page(Looks[k].Size, QImage::Format_ARGB32);
            page.fill(QColor::fromRgba(Looks[k].Colour));
            const QString name = File(QStringLiteral("p%1.png").arg(k));
            ASSERT_TRUE(page.save(name));
            args << "(" << name;
            if (k == 0 && !firstProfile.isEmpty())
                args << "-profile" << firstProfile;
            args << ")";
        }
        ASSERT_TRUE(Run("convert", args << "-compress" << "none" << path));
    }

    // What the viewer shows of a colour.
    static QRgb OnBackColour(QRgb c)
    {
        QImage one(1, 1, QImage::Format_ARGB32);
        one.setPixel(0, 0, c);
        return OnBack(one).pixel(0, 0) & 0xFFFFFF;
    }

    // The image list over the folder with the plug-ins, its decodes
    // recorded (page asked for, thread) as the viewer's decode runs them.
    void Start()
    {
        TDecodeParams params;
        params.Plugins = Plugins.get();
        params.SusieExtensions = &Extensions;
        params.BackColor = Back;
        Manager = std::make_unique<TImageManager>(
            params,
            [this](TLoaderMessage message) {
                std::lock_guard lock(QueueLock);
                Queue.push_back(std::move(message));
            },
            [this, params](TBufImage* slot, const QString& path, bool autoRotate) {
                {
                    std::lock_guard lock(QueueLock);
                    DecodeThreads.insert(std::this_thread::get_id());
                    Decodes.push_back({path.mid(path.lastIndexOf('/') + 1), slot->WantedPage});
                }
                TDecodeParams p = params;
                p.AutoRotate = autoRotate;
                p.Page = slot->WantedPage;
                LoadSlot(slot, path, p);
            });
        Manager->OnImage = [this](TImageManager* m, const std::shared_ptr<TBufImage>& slot) {
            ShownName = slot ? m->FileName : QString();
            ++Deliveries;
            if (slot)
                m->TakePicture(slot, &Picture, nullptr, nullptr, &Pages);
        };
        Manager->OpenFolder(Folder, true);
        Settle();
    }

    // Runs the queued messages on this thread until the loader is idle.
    void Settle()
    {
        for (;;) {
            ASSERT_TRUE(Manager->Loader().WaitIdle(std::chrono::seconds(20)));
            std::vector<TLoaderMessage> batch;
            {
                std::lock_guard lock(QueueLock);
                batch.swap(Queue);
            }
            if (batch.empty())
                return;
            for (TLoaderMessage& m : batch)
                Manager->WndProc(std::move(m));
        }
    }

    // Page k of a.tif is on show, upright or turned a quarter.
    void ExpectPage(int k, bool turned = false)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(ShownName, QStringLiteral("a.tif"));
        EXPECT_EQ(Pages, (TPagePosition{k, 3}));
        EXPECT_EQ(Picture.size(), turned ? Looks[k].Size.transposed() : Looks[k].Size);
        if (!Picture.isNull()) {
            const QRgb centre = Picture.pixel(Picture.width() / 2, Picture.height() / 2) & 0xFFFFFF;
            const QRgb want = OnBackColour(Looks[k].Colour);
            EXPECT_LE(std::abs(qRed(centre) - qRed(want)) + std::abs(qGreen(centre) - qGreen(want))
                          + std::abs(qBlue(centre) - qBlue(want)),
                      3)
                << std::hex << centre << " for " << want;
        }
    }

    QString Folder;
    TPluginExtensions Extensions{QStringList{QStringLiteral(".tif")}};
    std::unique_ptr<TImageManager> Manager;
    std::mutex QueueLock;
    std::vector<TLoaderMessage> Queue;
    std::set<std::thread::id> DecodeThreads;
    std::vector<std::pair<QString, int>> Decodes;  // file and page
    QString ShownName;
    QImage Picture;
    TPagePosition Pages;
    int Deliveries = 0;
};

TEST_F(PageTurningTest, PagesTurnOnTheLoaderThreadBetweenTheFirstAndTheLast)
{
    WriteDocument(Folder + "a.tif");
    QImage other(50, 40, QImage::Format_RGB32);
    other.fill(qRgb(90, 90, 90));
    ASSERT_TRUE(other.save(Folder + "b.bmp"));
    Start();
    ExpectPage(0);

    struct TTurn {
        int Step;
        bool Asked;  // false: no such page, nothing decoded
        int Page;    // on show afterwards
    };
    const TTurn turns[] = {{-1, false, 0}, {1, true, 1}, {1, true, 2}, {1, false, 2}, {-1, true, 1}};
    for (const TTurn& t : turns) {
        SCOPED_TRACE(t.Step);
        Settle();
        const size_t decodes = Decodes.size();
        const int deliveries = Deliveries;
        EXPECT_EQ(Manager->TurnPage(t.Step), t.Asked);
        EXPECT_EQ(Deliveries, deliveries) << "the page arrives from the loader, never at once";
        Settle();
        ExpectPage(t.Page);
        const std::vector<std::pair<QString, int>> asked(Decodes.begin() + decodes, Decodes.end());
        if (t.Asked)
            EXPECT_EQ(asked, (std::vector<std::pair<QString, int>>{{"a.tif", t.Page}}));
        else
            EXPECT_TRUE(asked.empty());
    }
    EXPECT_EQ(DecodeThreads.count(std::this_thread::get_id()), 0u) << "a decode ran on the main thread";

    // Rotation turns the page on show; the page stays.
    Manager->RotateRight();
    Settle();
    ExpectPage(1, true);

    // Away and back, settled or not in between: the first page again.
    Manager->Next();
    Settle();
    EXPECT_EQ(ShownName, QStringLiteral("b.bmp"));
    EXPECT_EQ(Pages, TPagePosition{});
    Manager->Prev();
    Settle();
    ExpectPage(0);
    ASSERT_TRUE(Manager->TurnPage(1));
    Settle();
    ExpectPage(1);
    Manager->Next();
    Manager->Prev();
    Settle();
    ExpectPage(0);

    // Two turns asked before the first page arrives: the second counts from
    // the first.
    ASSERT_TRUE(Manager->TurnPage(1));
    ASSERT_TRUE(Manager->TurnPage(1));
    Settle();
    ExpectPage(2);
}

// A later page comes with the parameters of the first: in the colours of the
// first page's profile, converted for the monitor when colours are managed,
// kept as stored when not; transparency on the background colour. A page
// beyond the last is a damaged page of a document that stays one.
TEST_F(PageTurningTest, ALaterPageIsDecodedWithTheFirstPagesParameters)
{
    WriteDocument(File("a.tif"), AdobeRgb);
    // The plug-in brings the untagged pages (sRGB) into the first page's
    // colours; managed, every page goes from those into the monitor's.
    ASSERT_TRUE(RunAll({
        {"convert", File("a.tif[0]"), "-profile", Srgb, File("managed0.png")},
        {"convert", File("a.tif[1]"), "-profile", Srgb, "-profile", AdobeRgb, File("stored1.png")},
        {"convert", File("a.tif[2]"), "-profile", Srgb, "-profile", AdobeRgb, File("stored2.png")},
    }));
    const QByteArray bytes = Read(File("a.tif"));
    struct TCase {
        const char* name;
        bool manage;
        int page;
        TDecodeStatus status;
        QString reference;  // empty: no picture
    };
    const std::vector<TCase> cases = {
        {"first page, managed", true, 0, TDecodeStatus::Ok, File("managed0.png")},
        {"second page as stored", false, 1, TDecodeStatus::Ok, File("stored1.png")},
        {"second page, managed", true, 1, TDecodeStatus::Ok, File("p1.png")},
        {"third page on the background", false, 2, TDecodeStatus::Ok, File("stored2.png")},
        {"beyond the last page", true, 3, TDecodeStatus::Corrupt, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDecodeParams params;
        params.Plugins = Plugins.get();
        params.BackColor = Back;
        params.ManageColor = c.manage;
        params.Page = c.page;
        const TDecodeResult result = DecodePicture(bytes, TPictureKind::Plugin, params);
        EXPECT_EQ(result.Status, c.status);
        EXPECT_EQ(result.PageCount, 3);
        EXPECT_FALSE(result.FramesLater);
        if (c.reference.isEmpty()) {
            EXPECT_TRUE(result.Picture.isNull());
            continue;
        }
        EXPECT_EQ(result.Page, c.page);
        EXPECT_LE(MaxDifference(result.Picture, OnBack(QImage(c.reference).convertToFormat(QImage::Format_ARGB32))),
                  2);
    }
}

} // namespace
