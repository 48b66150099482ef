/*
 * Builds the main-view options page as four tabs of controls and moves values between them and a
 * TOption. LoadSettings copies the settings into the controls and SaveSettings copies them back;
 * nothing reaches Option until SaveSettings runs. Captions, tooltips and item texts are set
 * through Texts lambdas rather than at creation, so the controls start with empty text. The
 * background colour lives in the BackColor member between the two calls, in the stored 0x00BBGGRR
 * layout, and becomes a QColor only for the swatch and the colour dialog.
 */
#include "settings/ui/TfrmMainView.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/ColorRef.h"
#include "settings/uOption.h"

namespace {

// Stored layout to QColor through ColorRef; for example 0x000000FF has RR = FF, so it stands for
// red.
QColor ColorOf(int bgr)
{
    return QColor(ColorRef::ToRgb(uint32_t(bgr)));
}

// The inverse of ColorOf, used on the colour dialog's result.
int BgrOf(const QColor& c)
{
    return int(ColorRef::FromRgb(c.rgb()));
}

QSpinBox* NumberField(QWidget* parent, const char* name, TNumberRange range)
{
    auto* field = new QSpinBox(parent);
    field->setObjectName(QLatin1String(name));
    // The spin box itself refuses values outside the range, whatever the settings hold.
    field->setRange(range.Min, range.Max);
    return field;
}

} // namespace

TfrmMainView::TfrmMainView(TOption& option, QWidget* parent) : TfrmOptions(option, parent)
{
    auto* tabs = new QTabWidget(this);
    // Tabs start with empty text; the indices are captured so the lambda below can set each tab's
    // text.
    const int picture = tabs->addTab(PictureTab(), QString());
    const int detail = tabs->addTab(DetailTab(), QString());
    const int detail2 = tabs->addTab(Detail2Tab(), QString());
    const int photos = tabs->addTab(PhotosTab(), QString());
    Texts.Add([tabs, picture, detail, detail2, photos] {
        tabs->setTabText(picture, Tr("frmMainView.tabPicture.Caption"));
        tabs->setTabText(detail, Tr("frmMainView.tabDetail.Caption"));
        tabs->setTabText(detail2, Tr("frmMainView.tabDetail2.Caption"));
        tabs->setTabText(photos, Tr("frmMainView.tabPhotos.Caption"));
    });
    auto* layout = new QVBoxLayout(this);
    // No margins, so the tab widget fills the whole page.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs);
}

QCheckBox* TfrmMainView::AddCheck(QVBoxLayout* layout, const char* object, const char* text)
{
    // The box's parent is the layout's widget, so the layout must already be set on its tab; both
    // callers create it with the tab as its parent.
    auto* box = Texts.Text(new QCheckBox(layout->parentWidget()), text);
    box->setObjectName(QLatin1String(object));
    layout->addWidget(box);
    return box;
}

QWidget* TfrmMainView::PictureTab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    // Captures the layout by reference, which is only valid while this function runs, and it is
    // used only here.
    auto check = [&](const char* object, const char* text) { return AddCheck(layout, object, text); };
    chkLoopList = check("chkLoopList", "frmMainView.chkLoopList.Caption");
    chkEnlargePicture = check("chkEnlargePicture", "frmMainView.chkEnlargePicture.Caption");
    chkNoCursorInFullScr = check("chkNoCursorInFullScr", "frmMainView.chkNoCursorInFullScr.Caption");
    chkResetZoom = check("chkResetZoom", "frmMainView.chkResetZoom.Caption");
    chkAutoRotate = check("chkAutoRotate", "frmMainView.chkAutoRotate.Caption");
    Texts.Add([this] { chkAutoRotate->setToolTip(Tr("frmMainView.chkAutoRotate.Hint")); });

    auto* shrinkRow = new QHBoxLayout;
    shrinkRow->addWidget(Texts.Text(new QLabel(tab), "frmMainView.lblShrinkMode.Caption"));
    cbShrinkMode = new QComboBox(tab);
    cbShrinkMode->setObjectName(QStringLiteral("cbShrinkMode"));
    // Three placeholders whose texts are set later; their order is the item order that
    // ShrinkModeToItem and ItemToShrinkMode work with.
    cbShrinkMode->addItems({QString(), QString(), QString()});
    Texts.Add([this] {
        cbShrinkMode->setItemText(0, Tr("frmMainView.cbShrinkMode.Quality"));
        cbShrinkMode->setItemText(1, Tr("frmMainView.cbShrinkMode.Speed"));
        cbShrinkMode->setItemText(2, Tr("frmMainView.cbShrinkMode.TwoSteps"));
    });
    shrinkRow->addWidget(cbShrinkMode);
    shrinkRow->addStretch();
    layout->addLayout(shrinkRow);

    auto* group = Texts.Title(new QGroupBox(tab), "frmMainView.grpBackColor.Caption");
    auto* colorRow = new QHBoxLayout(group);
    ShapeBackColor = new QLabel(group);
    ShapeBackColor->setObjectName(QStringLiteral("ShapeBackColor"));
    // A fixed-size swatch; its colour is set by style sheet in SetBackColor.
    ShapeBackColor->setFixedSize(48, 24);
    ShapeBackColor->setFrameShape(QFrame::Box);
    ShapeBackColor->setAutoFillBackground(true);
    colorRow->addWidget(ShapeBackColor);
    auto button = [&](const char* object, const char* text) {
        auto* b = Texts.Text(new QPushButton(group), text);
        b->setObjectName(QLatin1String(object));
        colorRow->addWidget(b);
        return b;
    };
    connect(button("btnBlack", "frmMainView.btnBlack.Caption"), &QPushButton::clicked, this, [this] { SetBackColor(0); });
    // 16777215 is 0xFFFFFF, all three channels full, so it is white in either byte order.
    connect(button("btnWhite", "frmMainView.btnWhite.Caption"), &QPushButton::clicked, this,
            [this] { SetBackColor(16777215); });
    connect(button("btnChooseColor", "frmMainView.btnChooseColor.Caption"), &QPushButton::clicked, this, [this] {
        // The dialog opens on the current colour; a cancelled dialog returns an invalid colour and
        // BackColor stays as it was.
        const QColor chosen = QColorDialog::getColor(ColorOf(BackColor), this);
        if (chosen.isValid())
            SetBackColor(BgrOf(chosen));
    });
    colorRow->addStretch();
    layout->addWidget(group);
    layout->addWidget(ColorGroup(tab));
    layout->addStretch();
    return tab;
}

// Colour management on or off, and the monitor profile that stands for the
// display's own (empty: the display's). The profile is of use only while
// colours are managed.
QWidget* TfrmMainView::ColorGroup(QWidget* tab)
{
    auto* group = Texts.Title(new QGroupBox(tab), "frmMainView.grpColor.Caption");
    auto* box = new QVBoxLayout(group);
    chkManageColor = Texts.Text(new QCheckBox(group), "frmMainView.chkManageColor.Caption");
    chkManageColor->setObjectName(QStringLiteral("chkManageColor"));
    box->addWidget(chkManageColor);
    auto* row = new QHBoxLayout;
    auto* label = Texts.Text(new QLabel(group), "frmMainView.lblMonitorProfile.Caption");
    row->addWidget(label);
    edMonitorProfile = new QLineEdit(group);
    edMonitorProfile->setObjectName(QStringLiteral("edMonitorProfile"));
    label->setBuddy(edMonitorProfile);
    Texts.Add([this] { edMonitorProfile->setPlaceholderText(Tr("frmMainView.edMonitorProfile.Hint")); });
    row->addWidget(edMonitorProfile, 1);
    btnMonitorProfile = Texts.Text(new QPushButton(group), "frmMainView.btnMonitorProfile.Caption");
    btnMonitorProfile->setObjectName(QStringLiteral("btnMonitorProfile"));
    connect(btnMonitorProfile, &QPushButton::clicked, this, [this] {
        // The dialog starts from the path already in the field; cancelling returns an empty name,
        // which leaves the field unchanged.
        const QString chosen = QFileDialog::getOpenFileName(this, Tr("frmMainView.MonitorProfileTitle"),
            edMonitorProfile->text(), Tr("frmMainView.MonitorProfileFilter"));
        if (!chosen.isEmpty())
            edMonitorProfile->setText(chosen);
    });
    row->addWidget(btnMonitorProfile);
    box->addLayout(row);
    // Runs only when the check state changes, which is why LoadSettings also sets the enabled
    // state itself.
    connect(chkManageColor, &QCheckBox::toggled, this, [this](bool on) {
        edMonitorProfile->setEnabled(on);
        btnMonitorProfile->setEnabled(on);
    });
    return group;
}

QWidget* TfrmMainView::DetailTab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    auto* buffer = Texts.Title(new QGroupBox(tab), "frmMainView.grpBuffer.Caption");
    auto* bufferRow = new QHBoxLayout;
    bufferRow->addWidget(Texts.Text(new QLabel(buffer), "frmMainView.lblBuffer1.Caption"));
    // Limited to 0 to 10 by BufferRange.
    edBufferCount = NumberField(buffer, "edBufferCount", BufferRange);
    bufferRow->addWidget(edBufferCount);
    bufferRow->addWidget(Texts.Text(new QLabel(buffer), "frmMainView.lblBuffer2.Caption"));
    bufferRow->addStretch();
    auto* bufferBox = new QVBoxLayout(buffer);
    bufferBox->addLayout(bufferRow);
    auto* note = Texts.Text(new QLabel(buffer), "frmMainView.lblBufferNote.Caption");
    note->setStyleSheet(QStringLiteral("color: red;"));
    bufferBox->addWidget(note);
    layout->addWidget(buffer);

    auto* caption = Texts.Title(new QGroupBox(tab), "frmMainView.grpCaption.Caption");
    auto* captionBox = new QVBoxLayout(caption);
    auto* captionRow = new QHBoxLayout;
    edCaptionFmt = new QLineEdit(caption);
    edCaptionFmt->setObjectName(QStringLiteral("edCaptionFmt"));
    captionRow->addWidget(edCaptionFmt, 1);
    auto* byDefault = Texts.Text(new QPushButton(caption), "frmMainView.btnDefaultCaption.Caption");
    byDefault->setObjectName(QStringLiteral("btnDefaultCaption"));
    connect(byDefault, &QPushButton::clicked, this,
            [this] { edCaptionFmt->setText(TOption::DefaultCaptionFormat()); });
    captionRow->addWidget(byDefault);
    captionBox->addLayout(captionRow);
    captionBox->addWidget(Texts.Text(new QLabel(caption), "frmMainView.lblCaptionHelp.Caption"));
    layout->addWidget(caption);
    layout->addStretch();
    return tab;
}

QWidget* TfrmMainView::Detail2Tab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    chkShowLoading = Texts.Text(new QCheckBox(tab), "frmMainView.chkShowLoading.Caption");
    chkShowLoading->setObjectName(QStringLiteral("chkShowLoading"));
    layout->addWidget(chkShowLoading);

    auto* speedRow = new QHBoxLayout;
    speedRow->addWidget(Texts.Text(new QLabel(tab), "frmMainView.lblDragSpeed.Caption"));
    cmbDragSpeed = new QComboBox(tab);
    cmbDragSpeed->setObjectName(QStringLiteral("cmbDragSpeed"));
    // Items "1x" to "10x", so item i - 1 shows speed i; SaveSettings reads the speed back from the
    // item text, not from the index.
    for (int i = 1; i <= 10; ++i)
        cmbDragSpeed->addItem(QStringLiteral("%1x").arg(i));
    Texts.Add([this] { cmbDragSpeed->setToolTip(Tr("frmMainView.cmbDragSpeed.Hint")); });
    speedRow->addWidget(cmbDragSpeed);
    speedRow->addStretch();
    layout->addLayout(speedRow);

    auto* group = Texts.Title(new QGroupBox(tab), "frmMainView.grpDragPixel.Caption");
    auto* grid = new QGridLayout(group);
    grid->addWidget(Texts.Text(new QLabel(group), "frmMainView.lblDragPixel.Caption"), 0, 0);
    edDragPixel = NumberField(group, "edDragPixel", DragPixelRange);
    grid->addWidget(edDragPixel, 0, 1);
    grid->addWidget(Texts.Text(new QLabel(group), "frmMainView.lblPx.Caption"), 0, 2);
    grid->addWidget(Texts.Text(new QLabel(group), "frmMainView.lblDragPixel2.Caption"), 1, 0);
    edDragPixel2 = NumberField(group, "edDragPixel2", DragPixelRange);
    grid->addWidget(edDragPixel2, 1, 1);
    grid->addWidget(Texts.Text(new QLabel(group), "frmMainView.lblPx.Caption"), 1, 2);
    grid->addWidget(Texts.Text(new QLabel(group), "frmMainView.lblDragNote.Caption"), 2, 0, 1, 3);
    // The empty fourth column takes the spare width, keeping the fields at their natural size on
    // the left.
    grid->setColumnStretch(3, 1);
    layout->addWidget(group);
    layout->addStretch();
    return tab;
}

// Behaviours beyond the classic viewer's, each off by default.
QWidget* TfrmMainView::PhotosTab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    auto check = [&](const char* object, const char* text) { return AddCheck(layout, object, text); };
    chkNaturalOrder = check("chkNaturalOrder", "frmMainView.chkNaturalOrder.Caption");
    chkDateTaken = check("chkDateTaken", "frmMainView.chkDateTaken.Caption");
    chkOrientAll = check("chkOrientAll", "frmMainView.chkOrientAll.Caption");
    chkFullResolution = check("chkFullResolution", "frmMainView.chkFullResolution.Caption");
    auto* stripRow = new QHBoxLayout;
    stripRow->addWidget(Texts.Text(new QLabel(tab), "frmMainView.lblThumbStripHeight.Caption"));
    edThumbStripHeight = NumberField(tab, "edThumbStripHeight", ThumbStripRange);
    stripRow->addWidget(edThumbStripHeight);
    stripRow->addWidget(Texts.Text(new QLabel(tab), "frmMainView.lblPx.Caption"));
    stripRow->addStretch();
    layout->addLayout(stripRow);
    layout->addStretch();
    return tab;
}

void TfrmMainView::SetBackColor(int color)
{
    BackColor = color;
    // name() gives the "#rrggbb" form, for example "#000000" for 0.
    ShapeBackColor->setStyleSheet(QStringLiteral("QLabel { background: %1; }").arg(ColorOf(color).name()));
}

void TfrmMainView::LoadSettings()
{
    chkLoopList->setChecked(Option.LoopList);
    chkAutoRotate->setChecked(Option.AutoRotate);
    chkResetZoom->setChecked(Option.ResetZoom);
    chkShowLoading->setChecked(Option.ShowLoading);
    chkEnlargePicture->setChecked(Option.EnlargePicture);
    SetBackColor(Option.BackColor);
    chkNoCursorInFullScr->setChecked(Option.NoCursorInFullScreen);
    // Fit is applied before setValue; either way the field ends up showing a value from 1 to 200.
    edDragPixel->setValue(DragPixelRange.Fit(Option.DragPixel));
    edDragPixel2->setValue(DragPixelRange.Fit(Option.DragPixel2));
    // ShrinkMode defaults to 4 while the combo has three items; ShrinkModeToItem chooses which
    // item is shown.
    cbShrinkMode->setCurrentIndex(ShrinkModeToItem(Option.ShrinkMode));
    edBufferCount->setValue(BufferRange.Fit(Option.Buffer));
    edCaptionFmt->setText(Option.CaptionFormat);
    cmbDragSpeed->setCurrentIndex(DragSpeedToItem(Option.DragSpeed));
    chkManageColor->setChecked(Option.Color.Manage);
    edMonitorProfile->setText(Option.Color.MonitorProfile);
    // Set here as well, because setChecked emits toggled only on a change of state, so the handler
    // might not run.
    edMonitorProfile->setEnabled(Option.Color.Manage);
    btnMonitorProfile->setEnabled(Option.Color.Manage);
    chkNaturalOrder->setChecked(Option.NaturalOrder);
    chkDateTaken->setChecked(Option.DateTaken);
    chkOrientAll->setChecked(Option.OrientAll);
    chkFullResolution->setChecked(Option.FullResolution);
    edThumbStripHeight->setValue(ThumbStripRange.Fit(Option.ThumbStripHeight));
}

void TfrmMainView::SaveSettings()
{
    Option.LoopList = chkLoopList->isChecked();
    Option.EnlargePicture = chkEnlargePicture->isChecked();
    Option.NoCursorInFullScreen = chkNoCursorInFullScr->isChecked();
    // Each number comes from KeptOrChanged, given the field's value, the value already held and
    // the range, rather than being copied straight from the field.
    Option.Buffer = KeptOrChanged(edBufferCount->value(), Option.Buffer, BufferRange);
    Option.ResetZoom = chkResetZoom->isChecked();
    Option.BackColor = BackColor;
    Option.CaptionFormat = edCaptionFmt->text();
    Option.AutoRotate = chkAutoRotate->isChecked();
    Option.DragPixel = KeptOrChanged(edDragPixel->value(), Option.DragPixel, DragPixelRange);
    Option.DragPixel2 = KeptOrChanged(edDragPixel2->value(), Option.DragPixel2, DragPixelRange);
    Option.ShowLoading = chkShowLoading->isChecked();
    // Parsed from the item text, with the held speed passed along as well.
    Option.DragSpeed = DragSpeedFromText(cmbDragSpeed->currentText(), Option.DragSpeed);
    Option.Color.Manage = chkManageColor->isChecked();
    // Trimmed, so a field of only spaces stores an empty profile, which stands for the display's
    // own profile.
    Option.Color.MonitorProfile = edMonitorProfile->text().trimmed();
    Option.NaturalOrder = chkNaturalOrder->isChecked();
    Option.DateTaken = chkDateTaken->isChecked();
    Option.OrientAll = chkOrientAll->isChecked();
    Option.FullResolution = chkFullResolution->isChecked();
    Option.ThumbStripHeight = KeptOrChanged(edThumbStripHeight->value(), Option.ThumbStripHeight, ThumbStripRange);
    // A mode the list does not know stays while the user leaves the list alone.
    if (cbShrinkMode->currentIndex() != ShrinkModeToItem(Option.ShrinkMode))
        Option.ShrinkMode = ItemToShrinkMode(cbShrinkMode->currentIndex());
}
