/*
 * Checks PathParts against a table of paths: FolderOf, NameOf and Split must all cut at the last
 * slash, and Split's two halves must join back into the input. Join must give exactly one slash
 * whether or not the folder already ends in one.
 */
#include <gtest/gtest.h>

#include "platform/PathParts.h"

namespace {

struct TPathCase {
    const char* Path;
    const char* Folder;       // FolderOf
    const char* SplitFolder;  // Split's folder, with its "/"
    const char* Name;
};

// A bare name lies in the working folder, not at the root.
constexpr TPathCase Cases[] = {
    {"/pics/a.jpg", "/pics", "/pics/", "a.jpg"},
    {"/a.jpg", "/", "/", "a.jpg"},
    {"a.jpg", ".", "", "a.jpg"},
    {"pics/a.jpg", "pics", "pics/", "a.jpg"},
    {"/pics/", "/pics", "/pics/", ""},
    {"", ".", "", ""},
};

TEST(PathPartsTest, FolderAndNameByTheLastSlash)
{
    for (const TPathCase& c : Cases) {
        const QString path = QString::fromUtf8(c.Path);
        EXPECT_EQ(PathParts::FolderOf(path), QString::fromUtf8(c.Folder)) << c.Path;
        EXPECT_EQ(PathParts::NameOf(path), QString::fromUtf8(c.Name)) << c.Path;
        QString folder;
        QString name;
        PathParts::Split(path, &folder, &name);
        EXPECT_EQ(folder, QString::fromUtf8(c.SplitFolder)) << c.Path;
        EXPECT_EQ(name, QString::fromUtf8(c.Name)) << c.Path;
        // Concatenation must give back the path exactly, so Split keeps the slash on its folder
        // and gives an empty folder for a bare name, where FolderOf answers ".".
        EXPECT_EQ(folder + name, path) << c.Path;
    }
}

TEST(PathPartsTest, JoinPutsOneSlashBetween)
{
    EXPECT_EQ(PathParts::Join("/pics", "a.jpg"), "/pics/a.jpg");
    EXPECT_EQ(PathParts::Join("/pics/", "a.jpg"), "/pics/a.jpg");
    EXPECT_EQ(PathParts::Join("/", "a.jpg"), "/a.jpg");
}

} // namespace
