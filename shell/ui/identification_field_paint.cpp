// SPDX-License-Identifier: GPL-3.0-or-later
// The identification field's layout and paint. Qt's line edit lays out its whole line on
// every change, some forty bytes a character; this field measures the line in pieces of a
// few thousand characters that end where Qt's layout of the whole line ends an item (so that
// each, laid out by itself, is shaped as within the line and as wide), keeps only their
// widths, and lays out a window of pieces around what it shows, placed where the whole line
// would place it. The paint is Qt's own (Qt 6.4, QLineEdit::paintEvent): the
// panel, the margins, the height that centres the text (the ink of the whole text, from each
// of its characters once), the horizontal scroll that follows the cursor, the selection and
// the cursor.
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "identification_field.h"

namespace physlabs {
namespace {

constexpr int kPiece = 2000;    // characters a piece, at least
constexpr int kContext = 64;    // characters beyond a grapheme or a word looked at
constexpr int kVerticalMargin = 1;    // QLineEditPrivate::verticalMargin
constexpr int kHorizontalMargin = 2;  // QLineEditPrivate::horizontalMargin

// As Qt's line edit shows them: control characters and line and paragraph separators as
// spaces.
QString Displayed(QStringView text) {
  QString shown = text.toString();
  for (QChar& c : shown) {
    if ((c.unicode() < 0x20 && c.unicode() != 0x09) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
        c == QChar::ObjectReplacementCharacter) {
      c = QChar(0x20);
    }
  }
  return shown;
}

qint64 In64ths(qreal x) { return std::llround(x * 64); }

// The text with each of its characters once, in the order of their first appearance.
QString EachCharacterOnce(const QString& text) {
  std::vector<bool> seen(0x110000);
  QString once;
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t code = text[i].unicode();
    qsizetype length = 1;
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      code = QChar::surrogateToUcs4(text[i], text[i + 1]);
      length = 2;
    }
    if (!seen[code]) {
      seen[code] = true;
      once.append(text.constData() + i, length);
    }
    i += length - 1;
  }
  return once;
}

// A part of the line laid out as Qt's line edit lays out its line.
std::unique_ptr<QTextLayout> TextLayout(QStringView text, const QFont& font, Qt::LayoutDirection direction,
                                        bool lay = true) {
  auto layout = std::make_unique<QTextLayout>(Displayed(text), font);
  layout->setCacheEnabled(true);
  QTextOption option = layout->textOption();
  option.setTextDirection(direction);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout->setTextOption(option);
  if (lay) {
    layout->beginLayout();
    layout->createLine();
    layout->endLayout();
  }
  return layout;
}

}  // namespace

std::unique_ptr<QTextLayout> TIdentificationField::LayoutOf(int start, int end, bool withPreedit) const {
  auto layout = TextLayout(QStringView(text_).sliced(start, end - start), font(), layoutDirection(), false);
  if (withPreedit) {
    layout->setPreeditArea(cursor_ - start, preedit_);
    QList<QTextLayout::FormatRange> formats = preeditFormats_;
    for (QTextLayout::FormatRange& f : formats) f.start += cursor_ - start;
    layout->setFormats(formats);
  }
  layout->beginLayout();
  layout->createLine();
  layout->endLayout();
  return layout;
}

void TIdentificationField::MeasurePieces(int start, int end, std::vector<TPiece>& out) const {
  // Qt's line shapes its text in items (QTextEngine::itemize): a run of one script (the
  // common characters, spaces and digits, of the script before them), a tab alone, and no
  // more than 4096 characters of a run at a time; glyphs within an item are shaped together
  // (a pair kerned), across items never. A piece ends where an item of the whole line ends,
  // so that laid out by itself it has the same items, shaped alike, and the width it has
  // within the line.
  std::vector<int> starts;
  int pieceStart = start;
  starts.push_back(start);
  const auto boundary = [&](int at) {
    if (at > pieceStart && at - pieceStart >= kPiece) {
      starts.push_back(at);
      pieceStart = at;
    }
  };
  QChar::Script script = QChar::Script_Common;
  int itemStart = start;
  for (int i = start; i < end;) {
    char32_t code = text_[i].unicode();
    int length = 1;
    if (text_[i].isHighSurrogate() && i + 1 < end && text_[i + 1].isLowSurrogate()) {
      code = QChar::surrogateToUcs4(text_[i], text_[i + 1]);
      length = 2;
    }
    bool newItem = false;
    if (code >= 0x80 || script <= QChar::Script_Common) {
      const QChar::Script next = QChar::script(code);
      if (next != script && next > QChar::Script_Common) {
        if (script <= QChar::Script_Common) {
          script = next;
        } else if (!(QChar::category(code) == QChar::Mark_NonSpacing ||
                     QChar::category(code) == QChar::Mark_SpacingCombining ||
                     QChar::category(code) == QChar::Mark_Enclosing)) {
          script = next;
          newItem = true;
        }
      }
    } else if (script != QChar::Script_Latin && QChar::script(code) == QChar::Script_Latin) {
      script = QChar::Script_Latin;
      newItem = true;
    }
    if (code == u'\t' || (i > start && text_[i - 1] == u'\t')) newItem = true;
    for (int unit = 0; unit < length; ++unit) {
      if (newItem && unit == 0) {
        itemStart = i;
        boundary(i);
      } else if (i + unit - itemStart >= 4096) {
        itemStart = i + unit;
        boundary(i + unit);
      }
    }
    i += length;
  }
  starts.push_back(end);

  // Each piece laid out by itself, a long text's on a few threads at once (Qt lays out text
  // on any thread, each with fonts of its own).
  const std::size_t count = starts.size() - 1;
  std::vector<TPiece> pieces(count);
  std::vector<qreal> ascents(count);
  std::vector<qreal> descents(count);
  std::atomic<std::size_t> next{0};
  const Qt::LayoutDirection direction = layoutDirection();
  const std::size_t threads = end - start < 200000 ? 1 : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
  // A font of its own for each thread (a font caches its engines, which are each thread's).
  std::vector<QFont> fonts(threads);
  for (QFont& f : fonts) f.fromString(font().toString());
  const auto work = [&](const QFont& own) {
    for (std::size_t k = next++; k < count; k = next++) {
      const auto layout = TextLayout(QStringView(text_).sliced(starts[k], starts[k + 1] - starts[k]), own, direction);
      const QTextLine line = layout->lineAt(0);
      pieces[k] = {starts[k], 0, In64ths(line.naturalTextWidth())};
      ascents[k] = line.ascent();
      descents[k] = line.descent();
    }
  };
  std::vector<std::thread> workers;
  for (std::size_t t = 1; t < threads; ++t) workers.emplace_back(work, std::cref(fonts[t]));
  work(font());
  for (std::thread& worker : workers) worker.join();

  qint64 left = out.empty() ? 0 : out.back().Left + out.back().Width;
  qreal ascent = 0;
  qreal descent = 0;
  for (std::size_t k = 0; k < count; ++k) {
    pieces[k].Left = left;
    left += pieces[k].Width;
    ascent = std::max(ascent, ascents[k]);
    descent = std::max(descent, descents[k]);
    out.push_back(pieces[k]);
  }
  ascent_ = std::max(ascent_, qRound(ascent));
  height_ = std::max(height_, qRound(ascent + descent) + 1);
}

void TIdentificationField::Measure() const {
  if (measured_) return;
  pieces_.clear();
  ascent_ = 0;
  height_ = 0;
  if (text_.isEmpty()) {
    const auto layout = LayoutOf(0, 0, false);
    ascent_ = qRound(layout->lineAt(0).ascent());
    height_ = qRound(layout->lineAt(0).height()) + 1;
  } else {
    MeasurePieces(0, static_cast<int>(text_.size()), pieces_);
  }
  width_ = pieces_.empty() ? 0 : pieces_.back().Left + pieces_.back().Width;
  preeditWidth_ = 0;
  if (!preedit_.isEmpty()) {
    // The input method's text, as wide as the line laid out with it grows.
    const TPiece& piece = PieceAt(cursor_);
    const int to = PieceEnd(piece);
    const auto with = LayoutOf(piece.Start, to, true);
    const auto without = LayoutOf(piece.Start, to, false);
    preeditWidth_ = with->lineAt(0).naturalTextWidth() - without->lineAt(0).naturalTextWidth();
    ascent_ = std::max(ascent_, qRound(with->lineAt(0).ascent()));
  }
  measured_ = true;
}

const TIdentificationField::TPiece& TIdentificationField::PieceAt(int position) const {
  const auto piece = std::upper_bound(pieces_.begin(), pieces_.end(), position,
                                      [](int at, const TPiece& p) { return at < p.Start; });
  return piece == pieces_.begin() ? pieces_.front() : *(piece - 1);
}

int TIdentificationField::PieceEnd(const TPiece& piece) const {
  const std::size_t index = static_cast<std::size_t>(&piece - pieces_.data());
  return index + 1 < pieces_.size() ? pieces_[index + 1].Start : static_cast<int>(text_.size());
}

const TIdentificationField::TWindow& TIdentificationField::WindowAround(int from, int to) const {
  Measure();
  const int size = static_cast<int>(text_.size());
  from = std::clamp(from, 0, size);
  to = std::clamp(to, 0, size);
  const bool withPreedit = !preedit_.isEmpty();
  if (withPreedit) {
    from = std::min(from, cursor_);
    to = std::max(to, cursor_);
  }
  const auto fits = [&](const TWindow& w) {
    return w.Layout && w.WithPreedit == withPreedit && w.Start <= from && to <= w.End;
  };
  if (fits(window_)) return window_;
  TWindow window;
  if (pieces_.empty()) {
    window.Start = window.End = 0;
  } else {
    // Whole pieces, from the one where it begins to the one where it ends, and the next.
    const TPiece& first = PieceAt(from);
    const TPiece& last = PieceAt(to);
    const std::size_t lastIndex = static_cast<std::size_t>(&last - pieces_.data());
    window.Start = first.Start;
    window.End = lastIndex + 1 < pieces_.size() ? PieceEnd(pieces_[lastIndex + 1]) : size;
    window.Offset = first.Left / 64.0;
  }
  window.WithPreedit = withPreedit;
  window.Layout = LayoutOf(window.Start, window.End, withPreedit);
  window_ = std::move(window);
  return window_;
}

const TIdentificationField::TWindow& TIdentificationField::WindowAtX(qreal x) const {
  Measure();
  const qint64 at = In64ths(std::max<qreal>(0, x));
  const auto piece = std::upper_bound(pieces_.begin(), pieces_.end(), at,
                                      [](qint64 v, const TPiece& p) { return v < p.Left; });
  const int start = piece == pieces_.begin() ? 0 : (piece - 1)->Start;
  return WindowAround(start, start);
}

qreal TIdentificationField::LineX(int position) const {
  // A layout's position: within the input method's text from the cursor on, as Qt counts.
  const int textPosition = std::min(position, cursor_) +
                           std::max(0, position - cursor_ - (preedit_.isEmpty() ? 0 : static_cast<int>(preedit_.size())));
  const TWindow& window = WindowAround(textPosition, textPosition);
  return window.Offset + window.Layout->lineAt(0).cursorToX(position - window.Start);
}

qreal TIdentificationField::NaturalWidth() const {
  Measure();
  return width_ / 64.0 + preeditWidth_;
}

int TIdentificationField::LineAscent() const {
  Measure();
  return ascent_;
}

int TIdentificationField::LineHeight() const {
  Measure();
  return height_;
}

int TIdentificationField::LineXToPosition(qreal x, QTextLine::CursorPosition betweenOrOn) const {
  if (x <= 0) {
    const TWindow& w = WindowAround(0, 0);
    return w.Layout->lineAt(0).xToCursor(x - w.Offset, betweenOrOn);
  }
  const TWindow& window = WindowAtX(x);
  const int local = window.Layout->lineAt(0).xToCursor(x - window.Offset, betweenOrOn);
  return window.Start + local;
}

int TIdentificationField::NextCursorPosition(int position, QTextLayout::CursorMode mode) const {
  const int size = static_cast<int>(text_.size());
  for (int reach = 256;; reach *= 4) {
    const int from = std::max(0, position - reach);
    const int to = std::min(size, position + reach);
    QTextLayout layout(QStringView(text_).sliced(from, to - from).toString(), font());
    const int next = from + layout.nextCursorPosition(position - from, mode);
    if (to == size || next < to - kContext) return next;
  }
}

int TIdentificationField::PreviousCursorPosition(int position, QTextLayout::CursorMode mode) const {
  const int size = static_cast<int>(text_.size());
  for (int reach = 256;; reach *= 4) {
    const int from = std::max(0, position - reach);
    const int to = std::min(size, position + reach);
    QTextLayout layout(QStringView(text_).sliced(from, to - from).toString(), font());
    const int previous = from + layout.previousCursorPosition(position - from, mode);
    if (from == 0 || previous > from + kContext) return previous;
  }
}

int TIdentificationField::InkHeight() const {
  if (inkHeight_ < 0) inkHeight_ = fontMetrics().boundingRect(EachCharacterOnce(text_ + preedit_)).height();
  return inkHeight_;
}

void TIdentificationField::InitStyleOption(QStyleOptionFrame* option) const {
  option->initFrom(this);
  option->rect = contentsRect();
  option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
  option->midLineWidth = 0;
  option->state |= QStyle::State_Sunken;
  if (readOnly_) option->state |= QStyle::State_ReadOnly;
  option->features = QStyleOptionFrame::None;
}

QRect TIdentificationField::ContentsRect() const {
  QStyleOptionFrame panel;
  InitStyleOption(&panel);
  return style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
}

int TIdentificationField::XToPosition(int x, QTextLine::CursorPosition betweenOrOn) const {
  x -= ContentsRect().x() - hscroll_ + kHorizontalMargin;
  return LineXToPosition(x, betweenOrOn);
}

bool TIdentificationField::InSelection(int x) const {
  x -= ContentsRect().x() - hscroll_ + kHorizontalMargin;
  if (selStart_ >= selEnd_) return false;
  const int position = LineXToPosition(x, QTextLine::CursorOnCharacter);
  return position >= selStart_ && position < selEnd_;
}

QRect TIdentificationField::CharacterRect(int position) const {
  // As Qt's rectangle of a character of its line edit: from its x to the next's, the line's
  // height, where the paint puts them.
  const qreal x = LineX(position);
  const qreal next = position < text_.size() ? LineX(position + 1) : x;
  const QRect r = ContentsRect();
  const int left = r.x() - hscroll_ + kHorizontalMargin;
  const int top = vscroll_ - LineAscent() + fontMetrics().ascent();
  return QRect(left + qRound(x), top, qRound(next - x), LineHeight() - 1);
}

int TIdentificationField::PositionAt(QPoint point) const { return XToPosition(point.x()); }

QRect TIdentificationField::CursorRect() const {
  const QRect r = ContentsRect();
  const int cix = qRound(LineX(cursor_ + (preedit_.isEmpty() ? 0 : preeditCursor_)));
  const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth);
  const QRect local(cix - 5, 0, width + 9, LineHeight());
  return local.translated(r.x() - hscroll_ + kHorizontalMargin, vscroll_ - LineAscent() + fontMetrics().ascent());
}

QSize TIdentificationField::sizeHint() const {
  ensurePolished();
  const QFontMetrics fm(font());
  const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
  const int h = std::max(fm.height(), std::max(14, iconSize - 2)) + 2 * kVerticalMargin;
  const int w = fm.horizontalAdvance(u'x') * 17 + 2 * kHorizontalMargin;
  QStyleOptionFrame option;
  InitStyleOption(&option);
  return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(w, h), this);
}

QSize TIdentificationField::minimumSizeHint() const {
  ensurePolished();
  const QFontMetrics fm = fontMetrics();
  const int h = fm.height() + std::max(2 * kVerticalMargin, fm.leading());
  const int w = fm.maxWidth() + 2 * kHorizontalMargin;
  QStyleOptionFrame option;
  InitStyleOption(&option);
  return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(w, h), this);
}

void TIdentificationField::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette pal = palette();
  QStyleOptionFrame panel;
  InitStyleOption(&panel);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
  const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
  p.setClipRect(r);

  const QFontMetrics fm = fontMetrics();
  const int fmHeight = std::max(InkHeight(), fm.height());
  const Qt::Alignment va = QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter);
  vscroll_ = r.y() + (r.height() - fmHeight + 1) / 2;
  const QRect lineRect(r.x() + kHorizontalMargin, vscroll_, r.width() - 2 * kHorizontalMargin, fmHeight);

  const int cursorAt = cursor_ + (preedit_.isEmpty() ? 0 : preeditCursor_);
  const int cix = qRound(LineX(cursorAt));
  const int widthUsed = qRound(NaturalWidth()) + 1;
  if (widthUsed <= lineRect.width()) {
    switch (va & ~(Qt::AlignAbsolute | Qt::AlignVertical_Mask)) {
      case Qt::AlignRight:
        hscroll_ = widthUsed - lineRect.width() + 1;
        break;
      case Qt::AlignHCenter:
        hscroll_ = (widthUsed - lineRect.width()) / 2;
        break;
      default:
        hscroll_ = 0;
        break;
    }
  } else if (cix - hscroll_ >= lineRect.width()) {
    hscroll_ = cix - lineRect.width() + 1;
  } else if (cix - hscroll_ < 0 && hscroll_ < widthUsed) {
    hscroll_ = cix;
  } else if (widthUsed - hscroll_ < lineRect.width()) {
    hscroll_ = widthUsed - lineRect.width() + 1;
  } else {
    hscroll_ = std::max(0, hscroll_);
  }

  // The characters on show, from a little left of the line's visible part to a little right.
  const int firstShown = LineXToPosition(hscroll_ - fm.maxWidth());
  const int lastShown = LineXToPosition(hscroll_ + lineRect.width() + fm.maxWidth());
  const auto textPosition = [&](int position) {
    if (preedit_.isEmpty() || position <= cursor_) return position;
    return std::max(cursor_, position - static_cast<int>(preedit_.size()));
  };
  const TWindow& window = WindowAround(textPosition(firstShown), textPosition(lastShown));
  const int ascentOfWindow = qRound(window.Layout->lineAt(0).ascent());
  // The baseline where Qt's whole line puts it.
  const QPointF topLeft(lineRect.left() - hscroll_ + window.Offset, lineRect.top() - (ascentOfWindow - fm.ascent()));

  p.setPen(pal.text().color());
  QList<QTextLayout::FormatRange> selections;
  if (hasSelectedText()) {
    QTextLayout::FormatRange o;
    const int start = std::clamp(selStart_ - window.Start, 0, window.End - window.Start);
    const int end = std::clamp(selEnd_ - window.Start, 0, window.End - window.Start);
    o.start = start;
    o.length = end - start;
    o.format.setBackground(pal.brush(QPalette::Highlight));
    o.format.setForeground(pal.brush(QPalette::HighlightedText));
    if (o.length > 0) selections.append(o);
  }
  window.Layout->draw(&p, topLeft, selections, r);
  if (cursorVisible_ && !readOnly_ && !hideCursor_ && blinkStatus_) {
    const int cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel);
    window.Layout->drawCursor(&p, topLeft, cursorAt - window.Start, cursorWidth);
  }
}

}  // namespace physlabs
