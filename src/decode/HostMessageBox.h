#pragma once

// The message box that the viewer lends to plug-ins: exported as MessageBox
// (see SusiePlugin.h and exports.list). The window layer installs the
// function that shows it; until then, and in programs without one, a call
// shows nothing and answers 0.

#include <QString>

#include <functional>

namespace HostMessageBox {

// Gets the parent window id, the text, the caption and the MB_ flags;
// returns what MessageBox returns.
using TShow = std::function<int(void* parent, const QString& text, const QString& caption, unsigned type)>;

// Replaces the function (an empty one: nothing is shown). Set on the main
// thread before plug-ins can be called.
void Install(TShow show);

} // namespace HostMessageBox
