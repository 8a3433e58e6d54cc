// The song list (control 1909): the song's lines as the song operations
// write them ("Start of song", one line per entry, "End of song"), drawn on
// their tab stops under the headings "Position", "Pattern", "Repeats" and
// "Part mute". Tab stops are in dialog units, a quarter of the font's average
// character width, so the columns follow the font. User-interface thread.
#pragma once

#include <QFontMetrics>
#include <QList>
#include <QListWidget>
#include <QWidget>
#include <functional>

namespace zendari {

struct Song;

class CSongList final : public QWidget {
public:
    explicit CSongList(QWidget* parent = nullptr);

    // Every line again, keeping the scroll position; selects nothing.
    void Rebuild(const Song& song);
    void RedrawLine(const Song& song, int line);
    int SelectedLine() const { return list_->currentRow(); }
    // Selects and shows the line without telling the handler.
    void SelectLine(int line);
    // Called with the line the user selects.
    void SetLineChosenHandler(std::function<void(int)> handler);
    QListWidget& List() const { return *list_; }

private:
    QListWidget* list_;
    std::function<void(int)> chosen_;
};

// The tab stops of the list in pixels for a font: 48, 94, then 133 + 16k
// dialog units.
QList<qreal> SongTabStops(const QFontMetrics& metrics);

}  // namespace zendari
