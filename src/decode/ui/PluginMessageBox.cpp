#include "decode/ui/PluginMessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QWidget>

#include "SusiePlugin.h"
#include "decode/HostMessageBox.h"

namespace {

QMessageBox::Icon IconOf(unsigned type)
{
    switch (type & 0xF0u) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

int Show(void* parent, const QString& text, const QString& caption, unsigned type)
{
    // Widgets live on the main thread only; a plug-in calling from a decode
    // gets the answer of a box that could not be shown.
    const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return 0;
    QWidget* owner = parent ? QWidget::find(WId(reinterpret_cast<uintptr_t>(parent))) : nullptr;
    QMessageBox box(IconOf(type), caption, text, QMessageBox::Ok, owner);
    box.exec();
    return IDOK;
}

} // namespace

void PluginMessageBox::Install()
{
    HostMessageBox::Install(Show);
}
