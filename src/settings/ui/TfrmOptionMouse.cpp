/*
 * Builds the mouse-assignment page on TfrmAssignPage. A combo lists every gesture in GestureTable:
 * each item's data holds the gesture name and its text holds the translated name, and Assign
 * stores that name for the chosen function. Shown maps stored names to display text, and
 * ItemChosen selects the combo entry that matches the chosen list item. LoadSettings and
 * SaveSettings split and join each function's Mouse string by index, the same way the key page
 * handles Key.
 */
#include "settings/ui/TfrmOptionMouse.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/Bindings.h"
#include "settings/OptionValues.h"
#include "settings/uOption.h"

TfrmOptionMouse::TfrmOptionMouse(TOption& option, QWidget* parent) : TfrmAssignPage(option, parent)
{
    lbMouse = new QListWidget(this);
    BuildList(lbMouse, "lbMouse", "frmOptionMouse.lblCurrent.Caption");
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addWidget(Texts.Text(new QLabel(this), "frmOptionMouse.lblChoose.Caption"));
    auto* row = new QHBoxLayout;
    cmb = new QComboBox(this);
    cmb->setObjectName(QStringLiteral("cmb"));
    // Index 0 is a blank entry meaning no gesture. The assign button ignores it and ItemChosen
    // falls back to it, so gesture i sits at combo index i + 1, which is why setItemText uses i +
    // 1.
    cmb->addItem(QString());
    for (const TGestureInfo& g : GestureTable)
        cmb->addItem(QString(), QLatin1String(g.Name));
    Texts.Add([this] {
        for (int i = 0; i < GestureCount; ++i)
            cmb->setItemText(i + 1, Tr(GestureTable[size_t(i)].Name));
    });
    row->addWidget(cmb, 1);
    auto* assign = Texts.Text(new QPushButton(this), "frmOptionMouse.btnAssignMouse.Caption");
    assign->setObjectName(QStringLiteral("btnAssignMouse"));
    connect(assign, &QPushButton::clicked, this, [this] {
        if (cmb->currentIndex() > 0)
            Assign(cmb->currentData().toString());
    });
    row->addWidget(assign);
    auto* remove = Texts.Text(new QPushButton(this), "frmOptionMouse.btnDeleteMouse.Caption");
    remove->setObjectName(QStringLiteral("btnDeleteMouse"));
    Texts.Add([remove] { remove->setToolTip(Tr("frmOptionMouse.btnDeleteMouse.Hint")); });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (!DeleteChosen())
            ShowError("MSG_CHOOSE_MOUSE_TO_DELETE");
    });
    row->addWidget(remove);
    layout->addLayout(row);
}

// Gesture identifiers show as their display names; a stored text that is
// no gesture shows (and is kept) as it is stored.
QString TfrmOptionMouse::Shown(const QString& item) const
{
    return GestureFromName(item) ? Lang::Text(item) : item;
}

void TfrmOptionMouse::LoadSettings()
{
    std::vector<QStringList> rows;
    for (const TZvFunc& f : Option.ZvFuncs)
        rows.push_back(SplitAssignments(f.Mouse));
    FillRows(rows);
}

void TfrmOptionMouse::SaveSettings()
{
    for (size_t i = 0; i < Rows.size(); ++i)
        Option.ZvFuncs[i].Mouse = JoinAssignments(Rows[i].List());
}

void TfrmOptionMouse::ItemChosen()
{
    const int chosen = ChosenItem();
    // findData returns -1 when the stored text is not a gesture, which leaves the combo with no
    // selection.
    const int index = chosen < 0 ? 0 : cmb->findData(List->item(chosen)->data(Qt::UserRole).toString());
    cmb->setCurrentIndex(index);
}
