#pragma once

#include <QObject>
#include <QPointer>
#include <QtPlugin>

#include "iimageplate.h"

class ImagePlate;

// The palette plate plug-in's root instance. It answers IImagePlate, IImagePlate2 and
// IImagePlate3 and hands
// out the plate frame, made on first use so the plug-in can be loaded and cast before any widget
// may exist.
class PlatePlugin : public QObject, public IImagePlate, public IImagePlate2, public IImagePlate3
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.qv.ImagePlate" FILE "plate.json")
    Q_INTERFACES(IImagePlate IImagePlate2 IImagePlate3)
public:
    explicit PlatePlugin(QObject* parent = nullptr);
    ~PlatePlugin() override;

    QObject* object() override;
    void setImageFile(IImageFile* file) override;
    void showRange(int minV, int maxV) override;
    void setPaletteName(const QString& name) override;
    void setIsotherm(const IsothermRecord& isotherm) override;

private:
    ImagePlate* plate();

    QPointer<ImagePlate> m_plate;
};
