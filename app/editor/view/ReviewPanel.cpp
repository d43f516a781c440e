#include "app/editor/view/ReviewPanel.h"

#include "app/editor/MainViewModel.h"
#include "app/editor/view/EditRow.h"
#include "app/editor/view/Look.h"
#include "app/symbols/Symbols.h"
#include "app/widgets/Contrast.h"
#include "app/widgets/FlatButton.h"
#include "app/widgets/OutsideText.h"
#include "core/correction/Models.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>

#include <algorithm>

namespace ww {

template <typename Action>
void ReviewPanel::onClick(QPushButton *button, Action action)
{
    connect(button, &QPushButton::clicked, this, [this, action] {
        if (model_)
            action(*model_);
    });
}

ReviewPanel::ReviewPanel(MainViewModel *model, QWidget *parent)
    : QWidget(parent), model_(model), edits_(new EditListModel(this)), notice_(new RoundedBox(12, this)),
      noticeTitle_(Look::styledLabel(Look::TextStyle::headline, notice_)),
      noticeBody_(Look::styledLabel(Look::TextStyle::body, notice_)), panel_(new RoundedBox(12, this)),
      caption_(Look::styledLabel(Look::TextStyle::caption, panel_)),
      title_(Look::styledLabel(Look::TextStyle::headline, panel_)),
      meta_(Look::styledLabel(Look::TextStyle::caption, panel_)), acceptAll_(new QPushButton(panel_)),
      rejectAll_(new QPushButton(panel_)), copy_(new QPushButton(panel_)), replace_(new QPushButton(panel_)),
      restore_(new FlatButton(panel_)), list_(new QScrollArea(panel_)), listContent_(new QWidget),
      listLayout_(new QVBoxLayout(listContent_))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(notice_);
    outer->addWidget(panel_);

    // The notice without edits.
    auto *notice = new QVBoxLayout(notice_);
    notice->setContentsMargins(16, 16, 16, 16);
    notice->setSpacing(4);
    noticeTitle_->setWordWrap(true);
    noticeBody_->setWordWrap(true);
    notice->addWidget(noticeTitle_);
    notice->addWidget(noticeBody_);

    // The panel with edits.
    auto *column = new QVBoxLayout(panel_);
    column->setContentsMargins(1, 1, 1, 6); // keeps the outline and its round corners clear of the list
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    header->setSpacing(8);
    auto *headerTexts = new QVBoxLayout;
    headerTexts->setSpacing(4);
    QFont captionFont = caption_->font();
    captionFont.setWeight(QFont::DemiBold);
    caption_->setFont(captionFont);
    Look::reserveRoomForAccents(caption_);
    meta_->setWordWrap(true);
    title_->setWordWrap(true);
    headerTexts->addWidget(caption_);
    headerTexts->addWidget(title_);
    headerTexts->addWidget(meta_);
    header->addLayout(headerTexts, 1);
    header->addWidget(acceptAll_, 0, Qt::AlignTop);
    header->addWidget(rejectAll_, 0, Qt::AlignTop);
    column->addLayout(header);
    column->addWidget(Look::divider(panel_));

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(16, 12, 16, 12);
    actions->setSpacing(8);
    // No default button: Fusion frames one as it frames the focused button, so two would look focused.
    actions->addWidget(copy_);
    actions->addWidget(replace_);
    actions->addWidget(restore_);
    actions->addStretch(1);
    column->addLayout(actions);
    column->addWidget(Look::divider(panel_));

    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(0);
    listLayout_->setSizeConstraint(QLayout::SetMinAndMaxSize);
    list_->setWidget(listContent_);
    list_->setWidgetResizable(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setFocusPolicy(Qt::NoFocus); // Tab goes from row to row; the list follows

    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->viewport()->setAutoFillBackground(false);
    listContent_->setAutoFillBackground(false);
    list_->setFixedHeight(0);
    column->addWidget(list_);

    onClick(acceptAll_, [](MainViewModel &model) { model.setAllEdits(true); });
    onClick(rejectAll_, [](MainViewModel &model) { model.setAllEdits(false); });
    onClick(copy_, [](MainViewModel &model) { model.copyAccepted(); });
    onClick(replace_, [](MainViewModel &model) { model.replaceInput(); });
    onClick(restore_, [](MainViewModel &model) { model.restoreOriginal(); });
    // Emitted after the panel hid with the focused button, which sent the focus to the window's first control.
    connect(replace_, &QPushButton::clicked, this, &ReviewPanel::textBackInField);
    connect(restore_, &QPushButton::clicked, this, &ReviewPanel::textBackInField);

    moreRows_.setSingleShot(true);
    moreRows_.setInterval(0);
    connect(&moreRows_, &QTimer::timeout, this, &ReviewPanel::addRows);
    connect(edits_, &QAbstractItemModel::modelReset, this, &ReviewPanel::rebuildRows);
    connect(edits_, &QAbstractItemModel::dataChanged, this, &ReviewPanel::updateRows);
    connect(model_, &MainViewModel::reviewChanged, this, &ReviewPanel::showReview);
    connect(model_, &MainViewModel::lastRunChanged, this, &ReviewPanel::updateHeader);
    connect(model_, &MainViewModel::isCopiedChanged, this, &ReviewPanel::updateCopyButton);
    connect(model_, &MainViewModel::stringsChanged, this, &ReviewPanel::applyStrings);

    updateLook();
    applyStrings();
    showReview();
}

void ReviewPanel::showReview()
{
    const std::optional<CorrectionReview> &review = model_->review();
    const bool hasEdits = review && !review->edits.empty();
    setVisible(review.has_value());
    notice_->setVisible(review && !hasEdits);
    panel_->setVisible(hasEdits);
    edits_->setEdits(review ? review->edits : std::vector<ReviewEdit>{}, review ? review->original : QString());
    updateHeader();
}

void ReviewPanel::applyStrings()
{
    const MainStrings &s = model_->strings();
    edits_->setStrings(s);
    noticeTitle_->setText(s.noChangesTitle);
    noticeBody_->setText(s.noChangesBody);
    // Upper case by the language's own rules (Turkish i becomes İ).
    caption_->setText(QLocale(s.localizer().resolvedLanguage()).toUpper(s.reviewChanges));
    Look::setTitle(acceptAll_, s.acceptAll);
    Look::setTitle(rejectAll_, s.rejectAll);
    Look::setTitle(replace_, s.replaceInput);
    Look::setTitle(restore_, s.restoreOriginal);
    updateCopyButton();
    updateHeader();
}

void ReviewPanel::updateHeader()
{
    const std::optional<CorrectionReview> &review = model_->review();
    if (!review)
        return;
    const MainStrings &s = model_->strings();
    const auto accepted = std::count_if(review->edits.begin(), review->edits.end(), [](const ReviewEdit &e) { return e.accepted; });
    title_->setText(s.editsAccepted(static_cast<int>(accepted), static_cast<int>(review->edits.size())));

    const DetectedLanguage language = review->language;
    if (const std::optional<CorrectionRun> &run = model_->lastRun()) {
        const std::optional<ModelInfo> info = Models::model(run->modelId);
        // A name the model's server gave may be any length.
        const QString name = info ? info->name : outsideText::elided(run->modelId, meta_->fontMetrics());
        meta_->setText(s.reviewMeta(language, name, static_cast<double>(run->durationMs) / 1000, model_->lastRunCost()));
    } else {
        meta_->setText(s.reviewMeta(language, std::nullopt, std::nullopt, std::nullopt));
    }
    meta_->setVisible(!meta_->text().isEmpty()); // no empty line under the title
}

void ReviewPanel::updateCopyButton()
{
    const MainStrings &s = model_->strings();
    const bool copied = model_->isCopied();
    Look::setTitle(copy_, copied ? s.copied : s.copyAccepted);
    copy_->setIcon(symbolIcon(copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"),
                              palette().color(QPalette::ButtonText)));
}

void ReviewPanel::rebuildRows()
{
    // Rows are made for the new review only; a flag change updates them in place (updateRows).
    for (QWidget *widget : rows_)
        delete widget;
    for (QWidget *widget : dividers_)
        delete widget;
    rows_.clear();
    dividers_.clear();
    rows_.reserve(static_cast<std::size_t>(edits_->rowCount()));
    // The rows that fill the list are made at once, for the panel's first frame; the ones below
    // them at the event loop's next turns, a list's height a turn, so that no turn holds the window long.
    addRows();
}

void ReviewPanel::addRows()
{
    // Built while the list is hidden: a row shown in a list on screen lays the list out again, each
    // row the ones before it.
    const bool onScreen = listContent_->isVisible();
    if (onScreen)
        listContent_->hide();
    const int width = listWidth();
    const int count = edits_->rowCount();
    for (int added = 0; static_cast<int>(rows_.size()) < count && added < maxListHeight;) {
        const int i = static_cast<int>(rows_.size());
        if (i > 0) {
            QFrame *line = Look::divider(listContent_);
            dividers_.push_back(line);
            listLayout_->addWidget(line);
            line->show();
            added += line->height();
        }
        EditRow *row = makeRow(i);
        rows_.push_back(row);
        listLayout_->addWidget(row);
        // Shown now, not at the layout's next turn: the list's height is measured from the rows.
        row->show();
        added += row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
    }
    if (onScreen)
        listContent_->show();
    fitListHeight();
    if (static_cast<int>(rows_.size()) < count)
        moreRows_.start();
}

EditRow *ReviewPanel::makeRow(int i)
{
    auto *row = new EditRow(listContent_);
    const QModelIndex index = edits_->index(i);
    row->setTexts(index.data(EditListModel::originalRole).toString(), index.data(EditListModel::correctedRole).toString());
    const QStringList context = index.data(EditListModel::contextRole).toStringList();
    row->setContext(context.value(0), index.data(EditListModel::originalRole).toString(), context.value(1));
    row->setAccepted(index.data(EditListModel::acceptedRole).toBool(), index.data(EditListModel::toggleNameRole).toString());
    row->setWordNames(index.data(EditListModel::removedNameRole).toString(), index.data(EditListModel::addedNameRole).toString());
    const QString id = index.data(EditListModel::idRole).toString();
    connect(row, &EditRow::toggled, this, [this, id] {
        if (model_)
            model_->toggleEdit(id);
    });
    return row;
}

void ReviewPanel::updateRows(const QModelIndex &first, const QModelIndex &last)
{
    for (int i = first.row(); i <= last.row() && i < static_cast<int>(rows_.size()); ++i) {
        const QModelIndex index = edits_->index(i);
        EditRow *row = rows_[static_cast<std::size_t>(i)];
        row->setTexts(index.data(EditListModel::originalRole).toString(), index.data(EditListModel::correctedRole).toString());
        row->setAccepted(index.data(EditListModel::acceptedRole).toBool(), index.data(EditListModel::toggleNameRole).toString());
        row->setWordNames(index.data(EditListModel::removedNameRole).toString(), index.data(EditListModel::addedNameRole).toString());
    }
}

int ReviewPanel::listWidth() const { return std::max(list_->width(), 200); }

void ReviewPanel::fitListHeight()
{
    // As tall as the rows at the list's width, up to the limit; beyond it the list scrolls.
    const int width = listWidth();
    const int content = listLayout_->hasHeightForWidth() ? listLayout_->totalHeightForWidth(width) : listLayout_->totalSizeHint().height();
    list_->setFixedHeight(std::min(content, maxListHeight));
}

void ReviewPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitListHeight();
}

void ReviewPanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateLook();
}

void ReviewPanel::updateLook()
{
    const QPalette &p = palette();
    notice_->setFill(Look::withAlpha(Look::green(p), 0.12));
    panel_->setFill(Look::withAlpha(p.color(QPalette::Base), 0.5));
    panel_->setOutline(Look::separator(p), 1);
    // The accent as text on the panel's own fill: a dark theme's selection blue is too dark to read.
    const QColor fill = Look::over(p.color(QPalette::Window), Look::withAlpha(p.color(QPalette::Base), 0.5));
    Look::setTextColor(caption_, contrast::readableOn(Look::accent(p), fill));
    Look::setTextColor(meta_, Look::secondaryText(p));
    Look::setTextColor(noticeBody_, Look::secondaryText(p));
    restore_->setIcon(symbolIcon(QStringLiteral("arrow.uturn.backward"), p.color(QPalette::ButtonText)));
    replace_->setIcon(symbolIcon(QStringLiteral("arrow.triangle.2.circlepath"), p.color(QPalette::ButtonText)));
    if (model_)
        updateCopyButton();
}

} // namespace ww
