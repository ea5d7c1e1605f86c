#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QVector>

class QAction;
class QToolBar;
class QToolButton;

// The arithmetic of a tool bar whose buttons give up their texts, group by group, until they
// fit the bar's width.
namespace ToolBarFit {

struct Button
{
    int withText = 0; // width with the text under the icon
    int iconOnly = 0; // width with the icon alone
    int group = 0; // 1, 2, ...: the step at which it shows its icon alone; 0: never
};

// The fewest steps after which the buttons, plus the bar's fixed width (margins, spacing,
// separators), fit available; the last step when even that does not fit.
int stepsToFit(const QVector<Button>& buttons, int fixed, int available);

}

Q_DECLARE_METATYPE(ToolBarFit::Button)

// Keeps every button of a horizontal tool bar in view instead of behind the bar's extension
// button: where their texts do not all fit the bar's width, the buttons of the first group show
// their icons alone, then those of the next group, and so on. The text stays in the tooltip.
// The bar is measured anew whenever its width, font or actions change.
class ToolBarTextFit : public QObject
{
public:
    ToolBarTextFit(QToolBar* bar, const QList<QList<QAction*>>& groups);
    ~ToolBarTextFit() override;

    // How many groups show their icons alone now.
    int steps() const { return m_steps; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleRefit();
    void refit();
    int widthOf(QAction* action, int style) const;

    QToolBar* m_bar;
    QList<QList<QAction*>> m_groups;
    QToolButton* m_probe; // measures a button in either style without touching the real one
    int m_steps = 0;
    bool m_scheduled = false;
};
