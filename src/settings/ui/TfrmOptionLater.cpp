#include "settings/ui/TfrmOptionLater.h"

#include <QLabel>
#include <QVBoxLayout>

TfrmOptionLater::TfrmOptionLater(TOption& option, QWidget* parent, const char* captionName)
    : TfrmOptions(option, parent), Caption(captionName)
{
    auto* layout = new QVBoxLayout(this);
    auto* note = Texts.Text(new QLabel(this), "MSG_OPTION_PAGE_LATER");
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch();
}
