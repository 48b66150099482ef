#pragma once

#include <QObject>
#include <QStringList>
#include <memory>

class TMainActions;
class TMainClient;
class TThumbnailGrid;
class TThumbnailProvider;
class TThumbnailStrip;
class TfrmMain;

// The main window's thumbnails: the strip along the bottom and the grid in
// the image area's place, both over the folder's list in its order. Owns the
// commands "サムネイル帯の表示" and "サムネイル一覧". Nothing of them is
// made (no thread, no cache read) until one is first shown, so a start with
// the strip hidden costs nothing. While a picture of the list is being
// decoded, and while the loader decodes anything (the current picture or the
// prefetch of its neighbours), the thumbnail workers stand aside; with the
// grid up the view is idle and they use both cores.
class TThumbnailHost : public QObject {
public:
    TThumbnailHost(TfrmMain& window, TMainActions& actions, TMainClient* client);
    ~TThumbnailHost() override;

    // The strip's visibility and height, and the thumbnails' colours, from
    // the settings.
    void ApplySettings();
    // The monitor's profile or colour management changed: the thumbnails
    // are drawn in the view's colours.
    void ApplyColors();
    // The list changed (scan, rescan, sort, a file removed or renamed).
    void ListChanged();
    // Another picture became current / is being opened.
    void ImageChanged();
    void Opening();
    // Another program rewrote a file of the list, current or not: its
    // thumbnail is made again and the views draw the new one.
    void FileRewritten(const QString& path);

    bool GridShown() const;

private:
    void EnsureViews();
    void WatchLoader();
    void ShowStrip(bool on);
    void ShowGrid(bool on);
    void OpenFromGrid(int index);
    QStringList Files() const;
    int Current() const;

    TfrmMain& FWindow;
    TMainActions& FActions;
    TMainClient* FClient;
    std::unique_ptr<TThumbnailProvider> FProvider;
    TThumbnailStrip* FStrip = nullptr;
    TThumbnailGrid* FGrid = nullptr;
    bool FLoaderWatched = false;
    bool FGridWanted = false;  // asked for before the view was built
};
