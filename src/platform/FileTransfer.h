#pragma once

// Copying and moving one file without ever losing data.
//
// New content is written to a hidden temporary file in the destination
// folder, flushed to disk, and only then given its name; a move across file
// systems removes the source after that. A new name is taken exclusively
// (the kernel refuses a name that exists), so two programs cannot take the
// same one and nothing is overwritten unless replacing was asked for.

#include <QString>

// The outcome of one file operation.
struct TFileOpResult {
    bool Ok = false;
    bool Unchanged = false;  // nothing was done: the file already is the target
    QString Path;            // success: where the file now is
    QString FailedPath;      // failure: the path the system refused
    QString Error;           // failure: the system's reason
    int ErrorCode = 0;       // failure: its errno value
};

// What to do when the destination name is taken.
enum class TCollision {
    Fail,     // report the conflict, change nothing
    Replace,  // put the new file in the old one's place (never a folder)
    Rename,   // take the first free name of "name (2).ext", "name (3).ext", ...
};

// "photo.jpg", 3 -> "photo (3).jpg"; n < 2 gives the name itself. A name
// starting with its only dot ("." files) keeps that dot in the stem.
QString CollisionName(const QString& name, int n);

// Copies or moves source into destFolder under its own name. A copy keeps
// the modification time and permissions. Replacing the file by itself and
// moving a file into its own folder do nothing (Ok and Unchanged).
TFileOpResult TransferFile(const QString& source, const QString& destFolder, bool move, TCollision mode);

// Moves source to exactly target, which must not exist (also across file
// systems): how a file goes back to where it came from.
TFileOpResult MoveFileTo(const QString& source, const QString& target);

// Gives source the name target (in the same file system), never over a
// file that holds that name, also one made meanwhile: how a file is renamed
// and renamed back.
TFileOpResult RenameFileTo(const QString& source, const QString& target);

// The system's text for an errno value.
QString SystemReason(int error);

// A failed operation: the path the system refused and its errno value.
TFileOpResult FileOpFailure(const QString& path, int error);
