// One fake plug-in; FAKE_PARTS (a FakeParts::Part mask) says which interfaces it supplies.

#include "fakeparts.h"

class FakePlugin : public FakeComposite
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelvo.test.FakePlugin")

public:
    FakePlugin()
        : FakeComposite(FAKE_PARTS)
    {
    }

    // The object of the part that supplies the interface iid, for tests to steer and observe.
    Q_INVOKABLE QObject* part(const QString& iid) const { return partFor(iid); }
};

#include "fakeplugin.moc"
