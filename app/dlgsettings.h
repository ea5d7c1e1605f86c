#pragma once

#include <QDialog>

class QCheckBox;

namespace Ui {
class DlgSettings;
}

// Lets the user pick the interface language: 0 English, 1 German. A new language takes effect
// at the next start, so choosing one that differs from the language in use asks for a restart.
class DlgSettings : public QDialog
{
    Q_OBJECT

public:
    explicit DlgSettings(QWidget* parent = nullptr);
    ~DlgSettings() override;

    // The language in use; selects it without asking for a restart.
    void setLanguageIndex(int index);
    int languageIndex() const;
    // Whether Kelvo opens the last folder again at start.
    void setReopenLastFolder(bool reopen);
    bool reopenLastFolder() const;

private slots:
    void on_cbbLanguage_currentIndexChanged(int index);

private:
    Ui::DlgSettings* ui;
    QCheckBox* m_reopenLastFolder = nullptr;
    int m_initialIndex = 0;
    int m_index = 0;
};
