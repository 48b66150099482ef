#pragma once

#include <QString>

#include "shellops/TUndoList.h"

class QAction;
class TImageArea;
class TMainActions;
class TfrmMain;
struct TFileOpResult;

// The file commands: delete to the trash, move and copy into a chosen
// folder, rename, and "元に戻す", which takes the last delete, move or
// rename back. Owns those five commands and the undo list.
//
// A command acts on the file the user confirmed: when the current entry
// changed while a box was open, it does nothing. A failed operation shows
// the path and the system's reason, and the entry stays current.
class TFileCommands {
public:
    TFileCommands(TfrmMain& window, TMainActions& actions, TImageArea* area);

    const TUndoList& Undo() const { return FUndo; }

private:
    void Delete();
    void MoveOrCopy(bool copy);
    // Moves or copies the current file (source) into folder, with the
    // confirmation and the conflict dialog; a move shows the neighbour.
    void MoveOrCopyCurrentFile(const QString& source, const QString& folder, bool copy);
    void UndoLast();
    void Rename();
    // The rename dialog's work for one name: empty when done (or nothing
    // was to be done), else the reason of the refusal or failure.
    QString RenameCurrent(const QString& folder, const QString& oldName, const QString& newName);
    bool IsCurrentFile(const QString& path) const;
    void ShowMessage(const QString& text, bool now);
    // An error box: the text named what, with the path for its %1, then the
    // system's reason.
    void Failed(const char* what, const QString& path, const TFileOpResult& result);

    TfrmMain& FWindow;
    TImageArea* FArea;
    TUndoList FUndo;  // deletes and moves that "元に戻す" can take back
};
