#include "plateplugin.h"

#include "imageplate.h"

#include <QCoreApplication>

PlatePlugin::PlatePlugin(QObject* parent)
    : QObject(parent)
{
}

PlatePlugin::~PlatePlugin()
{
    // Once the program has put the frame into its window, the window owns it. Without an
    // application object (the library unloaded at exit) a widget can no longer be deleted.
    if (m_plate && !m_plate->parent() && QCoreApplication::instance())
        delete m_plate;
}

ImagePlate* PlatePlugin::plate()
{
    if (!m_plate)
        m_plate = new ImagePlate;
    return m_plate;
}

QObject* PlatePlugin::object()
{
    return plate();
}

void PlatePlugin::setImageFile(IImageFile* file)
{
    plate()->setImageFile(file);
}

void PlatePlugin::showRange(int minV, int maxV)
{
    plate()->showRange(minV, maxV);
}

void PlatePlugin::setPaletteName(const QString& name)
{
    plate()->setPaletteName(name);
}

void PlatePlugin::setIsotherm(const IsothermRecord& isotherm)
{
    plate()->setIsotherm(isotherm);
}
