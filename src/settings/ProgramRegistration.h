#pragma once

// What the registration dialog of an external program accepts. The record
// is stored as name<>path<>parameter<>flag, so none of its fields may hold
// "<" or ">": they are removed from the name, and a path or a parameter
// holding one is refused (a Linux path may hold them, and removing them
// would store another program's path or hand the program other arguments
// than those typed).

#include <QString>

#include "settings/TProgramRec.h"

enum class TRegistrationCheck {
    Ok,           // the record is complete; its fields may have been changed
    NoProgram,    // the program path is empty
    AngleInPath,  // the program path holds "<" or ">"
    AngleInParam, // the parameter holds "<" or ">"
};

// Completes the record as it is confirmed: the name defaults to the file
// name of the path (what follows the last "/"), the parameter to "%File%".
TRegistrationCheck CheckRegistration(TProgramRec& record);
