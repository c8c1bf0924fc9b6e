// Inside the Qt backend only: pasting a large text into a single-line box.
#pragma once

#include <optional>

#include <QClipboard>
#include <QObject>
#include <QString>

class QKeyEvent;
class QLineEdit;
class QMenu;

namespace platform::detail {

// The toolkit's single-line box keeps an undo record of about twenty bytes for every character
// it inserts, ten times the text's own size, and grows that list by doubling: a paste of ten
// megabytes kept 160 MB of records until the box was emptied, and a paste of a hundred 1.6 GB.
// A paste of kLargePasteCharacters
// or more sets the box's whole text instead, which keeps no records, and is undone and redone here
// as one step. The toolkit's undo records from before such a paste are dropped with it; those of
// the typing after it come first, as usual.
inline constexpr qsizetype kLargePasteCharacters = 64 * 1024;

class LargePaste : public QObject
{
public:
    explicit LargePaste(QLineEdit& box);

    // Handles the paste, undo and redo keys for a large paste and its undo step; false leaves the
    // key to the box.
    bool HandleKey(QKeyEvent& event);
    // Pastes a large text from the clipboard, in place of the box's selection, or from the
    // selection (the middle button), after deselecting, as the box does; false when the text is
    // not large, which leaves the paste to the box.
    bool PasteIfLarge(QClipboard::Mode mode);
    // Points the paste, undo and redo items of the box's own context menu here.
    void TakeOverMenu(QMenu& menu);

private:
    struct Snapshot
    {
        QString text;
        int cursor = 0;
    };

    bool Undo();
    bool Redo();
    void Restore(const Snapshot& snapshot);
    void FollowChange();

    QLineEdit& m_box;
    std::optional<Snapshot> m_undo;
    std::optional<Snapshot> m_redo;
    bool m_changing = false;
};

} // namespace platform::detail
