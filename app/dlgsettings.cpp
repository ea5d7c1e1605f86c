#include "dlgsettings.h"
#include "ui_dlgsettings.h"

#include <QMessageBox>

DlgSettings::DlgSettings(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::DlgSettings)
{
    ui->setupUi(this);
    setStyleSheet(QStringLiteral("DlgSettings{background-color:rgb(192,192,192)}"));
}

DlgSettings::~DlgSettings()
{
    delete ui;
}

void DlgSettings::setLanguageIndex(int index)
{
    m_initialIndex = index;
    m_index = index;
    ui->cbbLanguage->setCurrentIndex(index);
}

int DlgSettings::languageIndex() const
{
    return m_index;
}

void DlgSettings::on_cbbLanguage_currentIndexChanged(int index)
{
    m_index = index;
    if (index != m_initialIndex)
        QMessageBox::information(
            this, QString(), tr("Please restart the application."), QMessageBox::Ok);
}
