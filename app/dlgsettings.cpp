/*
 * Setters fill the controls and getters report the choice; nothing is saved here, so the caller
 * has to read the values back. The index given to setLanguageIndex stays the reference that later
 * selections are compared with.
 */
#include "dlgsettings.h"
#include "ui_dlgsettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QMessageBox>

DlgSettings::DlgSettings(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::DlgSettings)
{
    ui->setupUi(this);
    m_reopenLastFolder = new QCheckBox(tr("Open the last folder again at start"), this);
    m_reopenLastFolder->setObjectName(QStringLiteral("chkReopenLastFolder"));
    m_reopenLastFolder->setChecked(true);
    // Between the language and the buttons.
    ui->gridLayout->removeWidget(ui->buttonBox);
    ui->gridLayout->addWidget(m_reopenLastFolder, 1, 0);
    ui->gridLayout->addWidget(ui->buttonBox, 2, 0);
    setStyleSheet(QStringLiteral("DlgSettings{background-color:rgb(192,192,192)}"));
}

DlgSettings::~DlgSettings()
{
    delete ui;
}

void DlgSettings::setLanguageIndex(int index)
{
    // Set before the combo box changes: setCurrentIndex emits its signal at once, and the slot
    // would otherwise compare with the old index and ask for a restart.
    m_initialIndex = index;
    m_index = index;
    ui->cbbLanguage->setCurrentIndex(index);
}

int DlgSettings::languageIndex() const
{
    return m_index;
}

void DlgSettings::setReopenLastFolder(bool reopen)
{
    m_reopenLastFolder->setChecked(reopen);
}

bool DlgSettings::reopenLastFolder() const
{
    return m_reopenLastFolder->isChecked();
}

void DlgSettings::on_cbbLanguage_currentIndexChanged(int index)
{
    m_index = index;
    // With 1 in use, picking 0 shows the message and going back to 1 does not.
    if (index != m_initialIndex)
        QMessageBox::information(
            this, QString(), tr("Please restart the application."), QMessageBox::Ok);
}
