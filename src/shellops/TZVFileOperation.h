#pragma once

// One move or copy of the current file into a chosen folder, made for one
// command: the confirmation, the choice on a name conflict, then the
// operation itself, which the caller supplies (a move runs through the image
// list so that the folder watch is closed around it).

#include <QString>
#include <functional>

#include "platform/FileTransfer.h"

class TZVFileOperation {
public:
    // The conflict dialog's items.
    enum TConflictChoice { ReplaceExisting = 0, RenameNew = 1, CancelOperation = 2 };
    enum class TOutcome { NothingDone, Done, Failed };

    QString SourcePath;
    QString DestFolder;  // no trailing "/" except for "/"
    bool IsCopy = false;
    bool ConfirmFirst = true;

    // Yes/No question (caption "確認"); true for yes.
    std::function<bool(const QString& text)> Confirm;
    // The conflict dialog for a file name; folder: a folder holds the name,
    // so only renaming or cancelling can resolve it. Returns the chosen item,
    // or -1 when the dialog was closed without "実行".
    std::function<int(const QString& name, bool folder)> AskConflict;

    // Asks what needs asking, then runs perform with the way to handle the
    // name. Result holds what perform returned.
    TOutcome Execute(const std::function<TFileOpResult(TCollision mode)>& perform);
    TFileOpResult Result;

    QString FileName() const;
    QString ConfirmText() const;
    // The operation itself: the file into DestFolder.
    TFileOpResult Perform(TCollision mode) const;
};
