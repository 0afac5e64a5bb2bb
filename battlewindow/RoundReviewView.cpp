/*
 * Shows a finished round as a table laid over the battle window. The constructor fills the table
 * once from its copy of the record, watches the window through an event filter and matches its
 * size. Each resize of the view runs ApplySizes, which picks the font from the size and shares the
 * width out among the columns. Keys arrive through KeyPressed from the window. Escape removes the
 * filter, hides the view, emits closed and deletes it later. Save asks the chooser for a path,
 * writes the CSV atomically, and reports success on the status line or failure through the error
 * sink.
 */
#include "RoundReviewView.h"

#include <QEvent>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "AtomicFile.h"
#include "CsvUtf8Text.h"
#include "MainConstants.h"
#include "RoundReviewText.h"
#include "SaveErrorText.h"

namespace {

// fromStdString reads the bytes as UTF-8.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// The font follows the window: about this many lines fit its height and
// this many full-width characters its width, whichever gives the smaller.
constexpr int kLinesPerWindow = 30;
// The font takes the smaller result. An 800x600 view gives min(20, 16) = 16 px. A 400x300 view
// gives 8, which the floor raises to 13.
constexpr int kCharactersPerWindow = 48;
constexpr int kSmallestPixelSize = 13;
// Shares of the width after the question number: question, right answer,
// and all players together.
constexpr double kQuestionShare = 0.36;
// The remaining 0.46 is split evenly among the players' columns.
constexpr double kRightShare = 0.18;

const QColor kRightColour(0x00, 0x70, 0x00);
const QColor kWrongColour(0xB0, 0x00, 0x00);

}  // namespace

RoundReviewView::RoundReviewView(QWidget& window, const RoundRecord& record, FileChooser chooseFile,
                                 ErrorSink showError)
    : QWidget(&window), window_(window), record_(record), chooseFile_(std::move(chooseFile)),
      showError_(std::move(showError)) {
    setObjectName(QStringLiteral("RoundReview"));
    // Paints the palette's window colour over the battle screen beneath.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xF4, 0xF1, 0xE8));
    setPalette(p);

    auto* layout = new QVBoxLayout(this);
    help_ = new QLabel(Q(RoundReviewText::KeyHelp()), this);
    help_->setObjectName(QStringLiteral("RoundReview_Help"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("RoundReview_Status"));
    // A path is shown as it is, never read as markup.
    help_->setTextFormat(Qt::PlainText);
    status_->setTextFormat(Qt::PlainText);
    // Shown first by a successful Save.
    status_->hide();   // until something was saved
    // Seen whole in a narrow window too.
    help_->setWordWrap(true);
    status_->setWordWrap(true);
    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("RoundReview_Table"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setWordWrap(true);
    table_->verticalHeader()->hide();
    // ApplySizes fits the columns to the viewport's width, so there is nothing to scroll across.
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wrapped rows differ in height, and per-pixel steps keep a tall row from being jumped over.
    table_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    layout->addWidget(help_);
    layout->addWidget(status_);
    layout->addWidget(table_, 1);
    // The battle window keeps the keys.
    setFocusPolicy(Qt::NoFocus);
    // Includes the table's viewport, header and scroll bars, so none of them takes the focus from
    // the window.
    for (QWidget* w : findChildren<QWidget*>()) w->setFocusPolicy(Qt::NoFocus);

    // Filled before it is sized, so the ApplySizes brought on by the resize sees every column.
    Fill();
    // Resizes of the window reach eventFilter from here on.
    window_.installEventFilter(this);
    FitToWindow();
    // Stacks it above the window's other children.
    raise();
    show();
}

void RoundReviewView::Fill() {
    using namespace RoundReviewText;
    QStringList headers{QString::fromUtf8(kNumberColumn), QString::fromUtf8(kQuestionColumn),
                        QString::fromUtf8(kRightColumn)};
    std::vector<int> players;
    // Players' columns start at 3 and skip seats that are not entered: with players 0 and 2
    // entered, columns 3 and 4 show players 0 and 2.
    for (int p = 0; p < 4; ++p) {
        if (!record_.Entered(p)) continue;
        players.push_back(p);
        headers << Q(record_.Name(p));
    }
    const auto& questions = record_.Questions();
    table_->setColumnCount(static_cast<int>(headers.size()));
    table_->setHorizontalHeaderLabels(headers);
    table_->setRowCount(static_cast<int>(questions.size()));
    for (int row = 0; row < static_cast<int>(questions.size()); ++row) {
        const QuestionRecord& q = questions[static_cast<size_t>(row)];
        // An invalid colour, the default, leaves the foreground as the table's own.
        auto put = [&](int column, const QString& text, const QColor& colour = QColor()) {
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            if (colour.isValid()) item->setForeground(colour);
            table_->setItem(row, column, item);
        };
        put(0, QString::number(q.Number));
        put(1, Q(q.Question));
        put(2, Q(RoundReviewText::AnswerLine(q, q.CorrectLine)));
        for (size_t i = 0; i < players.size(); ++i) {
            const auto result = q.Players[static_cast<size_t>(players[i])].Result;
            // Outcomes other than Right and Wrong keep the default colour.
            const QColor colour = result == QuestionRecord::Outcome::Right   ? kRightColour
                                  : result == QuestionRecord::Outcome::Wrong ? kWrongColour
                                                                             : QColor();
            put(3 + static_cast<int>(i), Q(RoundReviewText::PlayerCell(q, players[i])), colour);
        }
    }
}

void RoundReviewView::FitToWindow() { setGeometry(QRect(QPoint(0, 0), window_.size())); }

void RoundReviewView::ApplySizes() {
    QFont f(QString::fromUtf8(kFontGothic));
    f.setPixelSize(
        std::max(kSmallestPixelSize, std::min(height() / kLinesPerWindow, width() / kCharactersPerWindow)));
    setFont(f);
    // The new font changes the lines' heights: lay out now, so the widths
    // below are the table's real ones.
    layout()->activate();
    const int total = table_->viewport()->width();
    // Room for three digits plus 12 pixels of padding.
    const int number = table_->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12;
    const int rest = std::max(0, total - number);
    // At least 1, so a table with no player column does not divide by zero.
    const int players = std::max(1, table_->columnCount() - 3);
    const int question = static_cast<int>(rest * kQuestionShare);
    const int right = static_cast<int>(rest * kRightShare);
    // With rest 1000 and two players: question 360, right answer 180, each player 230. Rounding
    // down may leave a few pixels unused.
    const int each = (rest - question - right) / players;
    table_->setColumnWidth(0, number);
    table_->setColumnWidth(1, question);
    table_->setColumnWidth(2, right);
    for (int c = 3; c < table_->columnCount(); ++c) table_->setColumnWidth(c, each);
    // Row heights are refitted because the new widths change where the text wraps.
    table_->resizeRowsToContents();
}

void RoundReviewView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ApplySizes();
}

bool RoundReviewView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Resize) FitToWindow();
    // The window still gets its own resize; the filter only watches.
    return QWidget::eventFilter(watched, event);
}

void RoundReviewView::KeyPressed(QKeyEvent* event) {
    // After escape the view waits for its deferred deletion, and keys in the meantime are ignored.
    if (closing_) return;
    QScrollBar* bar = table_->verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Up: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); return;
    case Qt::Key_Down: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); return;
    case Qt::Key_PageUp: bar->triggerAction(QAbstractSlider::SliderPageStepSub); return;
    case Qt::Key_PageDown: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); return;
    case Qt::Key_Home: bar->triggerAction(QAbstractSlider::SliderToMinimum); return;
    case Qt::Key_End: bar->triggerAction(QAbstractSlider::SliderToMaximum); return;
    case Qt::Key_Escape:
        closing_ = true;
        // Removed at once, so a window resize before the deletion no longer moves the view.
        window_.removeEventFilter(this);
        hide();
        emit closed();
        deleteLater();
        return;
    default:
        // A held-down S does not keep opening the chooser.
        if (IsSaveKey(event) && !event->isAutoRepeat()) Save();
        return;
    }
}

namespace {

bool TypedOneOf(const QKeyEvent* event, std::initializer_list<char16_t> characters) {
    const QString text = event->text();
    // Only an event that types exactly one character can match, and modifiers are not looked at.
    return text.size() == 1 && std::find(characters.begin(), characters.end(), text[0].unicode()) != characters.end();
}

}  // namespace

bool RoundReviewView::IsOpenKey(const QKeyEvent* event) {
    return TypedOneOf(event, {u'R', u'r', u'\uFF7D', u'\u30B9'});
}

bool RoundReviewView::IsSaveKey(const QKeyEvent* event) {
    return TypedOneOf(event, {u'S', u's', u'\uFF84', u'\u30C8'});
}

bool RoundReviewView::Save() {
    const QString path = chooseFile_ ? chooseFile_() : QString();
    // A cancel leaves the status line as it was.
    if (path.isEmpty()) return false;
    const std::string data = CsvUtf8Text(RoundReviewText::CsvRows(record_));
    // encodeName gives the path in the file system's local 8-bit encoding.
    const AtomicWriteResult result = WriteFileAtomically(QFile::encodeName(path).toStdString(), data);
    if (!result.Ok) {
        // Clears an earlier success, so the line no longer claims a save after this failure.
        status_->clear();
        status_->hide();
        if (showError_)
            showError_(QString::fromUtf8(RoundReviewText::kSaveFailed) + QLatin1Char('\n') + path +
                       QLatin1Char('\n') + Q(SaveErrorJa(result.Errno)));
        return false;
    }
    status_->setText(QString::fromUtf8(RoundReviewText::kSaved) + path);
    status_->show();
    return true;
}
