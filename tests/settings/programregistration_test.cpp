// Confirming an external program: what is refused, what is completed, and
// that the stored record always reads back as it was confirmed.

#include <gtest/gtest.h>

#include "settings/ProgramRegistration.h"

namespace {

// One confirmation: the record as typed, the check CheckRegistration must return, and the
// completed record. The completed record is compared only when the check is Ok.
struct Case {
    const char* Title;
    TProgramRec Typed;
    TRegistrationCheck Check;
    TProgramRec Stored;  // when Ok
};

TEST(ProgramRegistration, RefusesWhatCannotBeStoredAndCompletesTheRest)
{
    // From the cases: a '<' or '>' anywhere in the path or the parameter is refused. Otherwise
    // brackets are stripped from the name. A name left empty, even after stripping, takes the
    // path's last component with its extension kept ("gimp.desktop"). An empty parameter becomes
    // %File%, and ExitAfterExecute passes through.
    const Case cases[] = {
        {"no program", {"name", "", "-x", false}, TRegistrationCheck::NoProgram, {}},
        {"a path with angle brackets", {"", "/opt/a<b>/view", "", false}, TRegistrationCheck::AngleInPath, {}},
        {"name from the path, parameter default", {"", "/usr/bin/gimp", "", true}, TRegistrationCheck::Ok,
         {"gimp", "/usr/bin/gimp", "%File%", true}},
        {"a parameter with angle brackets", {"", "/usr/bin/x", "-o <%File%>", false},
         TRegistrationCheck::AngleInParam, {}},
        {"only a closing bracket in the parameter", {"", "/usr/bin/x", "a>b", false},
         TRegistrationCheck::AngleInParam, {}},
        {"angle brackets leave the name", {"a<b>c", "/usr/bin/x", "%File%", false},
         TRegistrationCheck::Ok, {"abc", "/usr/bin/x", "%File%", false}},
        {"only brackets in the name", {"<>", "/usr/bin/x", "-v %File%", false}, TRegistrationCheck::Ok,
         {"x", "/usr/bin/x", "-v %File%", false}},
        {"a desktop entry", {"", "/usr/share/applications/gimp.desktop", "", false}, TRegistrationCheck::Ok,
         {"gimp.desktop", "/usr/share/applications/gimp.desktop", "%File%", false}},
    };
    for (const Case& c : cases) {
        // CheckRegistration completes the record in place, so a copy is checked and the table
        // entry stays as typed.
        TProgramRec record = c.Typed;
        ASSERT_EQ(CheckRegistration(record), c.Check) << c.Title;
        // A refused record is not completed, so there is nothing to compare.
        if (c.Check != TRegistrationCheck::Ok)
            continue;
        EXPECT_EQ(record.Name, c.Stored.Name) << c.Title;
        EXPECT_EQ(record.Path, c.Stored.Path) << c.Title;
        EXPECT_EQ(record.Param, c.Stored.Param) << c.Title;
        EXPECT_EQ(record.ExitAfterExecute, c.Stored.ExitAfterExecute) << c.Title;
    }
}

} // namespace
