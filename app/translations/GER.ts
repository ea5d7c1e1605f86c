<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>DlgAbout</name>
    <message>
        <location filename="../dlgabout.ui" line="+44" />
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <location line="+16" />
        <source>Version:</source>
        <translation>Version:</translation>
    </message>
</context>
<context>
    <name>DlgSettings</name>
    <message>
        <location filename="../dlgsettings.ui" line="+14" />
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <location line="+6" />
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <location line="+13" />
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <location line="+5" />
        <source>Deutsch</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <location filename="../dlgsettings.cpp" line="+36" />
        <source>Please restart the application.</source>
        <translation>Bitte starten Sie die Anwendung neu.</translation>
    </message>
</context>
<context>
    <name>SelModel</name>
    <message>
        <location filename="../analysis/selmodel.cpp" line="+56" />
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <location line="+2" />
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <location line="+2" />
        <source>High</source>
        <translation>Max.</translation>
    </message>
    <message>
        <location line="+2" />
        <source>Low</source>
        <translation>Min.</translation>
    </message>
    <message>
        <location line="+2" />
        <source>Avg</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <location line="+79" />
        <source>Dot</source>
        <translation>Punkt</translation>
    </message>
    <message>
        <location line="+2" />
        <source>Line</source>
        <translation>Linie</translation>
    </message>
    <message>
        <location line="+2" />
        <source>Rectangle</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <location line="+2" />
        <source>Circle</source>
        <translation>Kreis</translation>
    </message>
</context>
<context>
    <name>Widget</name>
    <message>
        <location filename="../widget.ui" line="+147" />
        <source>Item Tool</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <location line="+136" />
        <location line="+157" />
        <source>Viewer Tools</source>
        <translation>Ansichtswerkzeuge</translation>
    </message>
    <message>
        <location line="+93" />
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location line="+20" />
        <location filename="../analysis/imageinfo.cpp" line="+18" />
        <location filename="../report/photoreport.cpp" line="+247" />
        <location filename="../widget.cpp" line="+279" />
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <location line="+14" />
        <source>Celsius ℃</source>
        <translation>Celsius ℃</translation>
    </message>
    <message>
        <location line="+5" />
        <source>Fahrenheit ℉</source>
        <translation>Fahrenheit ℉</translation>
    </message>
    <message>
        <location line="+45" />
        <source>Photo Information</source>
        <translation>Bildinformationen</translation>
    </message>
    <message>
        <location line="+36" />
        <location filename="../report/photoreport.cpp" line="-112" />
        <source>Remarks</source>
        <translation>Bemerkungen</translation>
    </message>
    <message>
        <location line="+30" />
        <source>Temperature information</source>
        <translation>Messwerte</translation>
    </message>
    <message>
        <location line="+55" />
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <location line="+34" />
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <location line="+12" />
        <source>&amp;Disconnect</source>
        <translation>&amp;Trennen</translation>
    </message>
    <message>
        <location line="+9" />
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <location line="+3" />
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <location line="+9" />
        <source>C&amp;lose</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <location line="+12" />
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <location line="+12" />
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <location line="+5" />
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <location line="+9" />
        <source>&amp;Manual</source>
        <translation>&amp;Handbuch</translation>
    </message>
    <message>
        <location line="+9" />
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <location line="+9" />
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <location line="+9" />
        <location filename="../widget.cpp" line="-111" />
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <location line="+9" />
        <location line="+12" />
        <source>List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <location line="-9" />
        <source>Icon</source>
        <translation>Miniaturen</translation>
    </message>
    <message>
        <location line="+14" />
        <source>Clear Message</source>
        <translation>Meldungen löschen</translation>
    </message>
    <message>
        <location line="+9" />
        <location line="+9" />
        <source>View</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <location line="+9" />
        <location filename="../widget_device.cpp" line="+49" />
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <location filename="../analysis/imageinfo.cpp" line="-9" />
        <location filename="../widget.cpp" line="+109" />
        <source>File name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <location line="+1" />
        <location filename="../widget.cpp" line="+0" />
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <location line="+1" />
        <location filename="../widget.cpp" line="+0" />
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <location line="+1" />
        <location filename="../widget.cpp" line="+0" />
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <location line="+1" />
        <location filename="../widget.cpp" line="+1" />
        <source>File size</source>
        <translation>Dateigröße</translation>
    </message>
    <message>
        <location line="+1" />
        <location filename="../widget.cpp" line="+0" />
        <source>Date/Time</source>
        <translation>Datum/Uhrzeit</translation>
    </message>
    <message>
        <location line="+1" />
        <location filename="../widget.cpp" line="+0" />
        <source>Emissivity</source>
        <translation>Emissionsgrad</translation>
    </message>
    <message>
        <location line="+1" />
        <location filename="../widget.cpp" line="+0" />
        <source>Dimensions</source>
        <translation>Bildgröße</translation>
    </message>
    <message>
        <location line="+1" />
        <location filename="../widget.cpp" line="+0" />
        <source>Resolution</source>
        <translation>IR-Auflösung</translation>
    </message>
    <message>
        <location line="+2" />
        <location filename="../widget.cpp" line="+1" />
        <source>Center temperature</source>
        <translation>Temperatur Bildmitte</translation>
    </message>
    <message>
        <location line="+1" />
        <location filename="../widget.cpp" line="+0" />
        <source>High temperature</source>
        <translation>Maximaltemperatur</translation>
    </message>
    <message>
        <location line="+1" />
        <location filename="../widget.cpp" line="+0" />
        <source>Low temperature</source>
        <translation>Minimaltemperatur</translation>
    </message>
    <message>
        <location line="+1" />
        <location filename="../widget.cpp" line="+1" />
        <source>Average temperature</source>
        <translation>Durchschnittliche Temperatur</translation>
    </message>
    <message>
        <location filename="../report/photoreport.cpp" line="-89" />
        <source>Model:</source>
        <translation>Modell:</translation>
    </message>
    <message>
        <location line="+1" />
        <source>Date/Time:</source>
        <translation>Datum/Uhrzeit:</translation>
    </message>
    <message>
        <location line="+1" />
        <source>File name:</source>
        <translation>Dateiname:</translation>
    </message>
    <message>
        <location line="+1" />
        <source>File size:</source>
        <translation>Dateigröße:</translation>
    </message>
    <message>
        <location line="+1" />
        <source>Dimensions:</source>
        <translation>Bildgröße:</translation>
    </message>
    <message>
        <location line="+1" />
        <source>Resolution:</source>
        <translation>IR-Auflösung:</translation>
    </message>
    <message>
        <location line="+1" />
        <source>Unit:</source>
        <translation>Einheit:</translation>
    </message>
    <message>
        <location line="+1" />
        <source>Emissivity:</source>
        <translation>Emissionsgrad:</translation>
    </message>
    <message>
        <location line="+2" />
        <source>Center temperature:</source>
        <translation>Temperatur Bildmitte:</translation>
    </message>
    <message>
        <location line="+1" />
        <source>Average temperature:</source>
        <translation>Durchschnittliche Temperatur:</translation>
    </message>
    <message>
        <location line="+1" />
        <source>High temperature:</source>
        <translation>Maximaltemperatur:</translation>
    </message>
    <message>
        <location line="+1" />
        <source>Low temperature:</source>
        <translation>Minimaltemperatur:</translation>
    </message>
    <message>
        <location line="+63" />
        <source>Photo information</source>
        <translation>Bildinformationen</translation>
    </message>
    <message>
        <source>Photo report of %1 shots</source>
        <translation>Fotobericht über %1 Aufnahmen</translation>
    </message>
    <message>
        <source>Report of selection</source>
        <translation>Bericht der Auswahl</translation>
    </message>
    <message>
        <source>Not in the report, as they cannot be read: %1</source>
        <translation>Nicht im Bericht, da nicht lesbar: %1</translation>
    </message>
    <message>
        <source>The annotations of %1 could not be saved: %2</source>
        <translation>Die Anmerkungen zu %1 konnten nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>The annotations of %1 cannot be kept: %2</source>
        <translation>Die Anmerkungen zu %1 können nicht aufbewahrt werden: %2</translation>
    </message>
    <message>
        <source>The annotations of %1 could not be read and are ignored: %2</source>
        <translation>Die Anmerkungen zu %1 konnten nicht gelesen werden und bleiben unbeachtet: %2</translation>
    </message>
    <message>
        <source>The annotations of %1 were saved by a newer version of Kelvo; they are left unchanged and not shown.</source>
        <translation>Die Anmerkungen zu %1 wurden von einer neueren Kelvo-Version gespeichert; sie bleiben unverändert und werden nicht angezeigt.</translation>
    </message>
    <message>
        <source>%1 of the kept shapes of %2 do not fit the picture and are left out.</source>
        <translation>%1 der aufbewahrten Messformen von %2 passen nicht ins Bild und werden weggelassen.</translation>
    </message>
    <message>
        <location filename="../report/reportinput.cpp" line="+9" />
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <location line="+1" />
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <location line="+1" />
        <source>High</source>
        <translation>Max.</translation>
    </message>
    <message>
        <location line="+1" />
        <source>Low</source>
        <translation>Min.</translation>
    </message>
    <message>
        <location line="+1" />
        <source>Avg</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <location filename="../widget.cpp" line="-141" />
        <source>Removable</source>
        <translation>Wechseldatenträger</translation>
    </message>
    <message>
        <location line="+4" />
        <source>Directory</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <location line="+19" />
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <location line="+1" />
        <source>Dot</source>
        <translation>Punkt</translation>
    </message>
    <message>
        <location line="+1" />
        <source>Line</source>
        <translation>Linie</translation>
    </message>
    <message>
        <location line="+2" />
        <source>Rectangle</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <location line="+1" />
        <source>Circle</source>
        <translation>Kreis</translation>
    </message>
    <message>
        <location line="+2" />
        <source>Palette</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <location line="+2" />
        <source>Remove All</source>
        <translation>Alle entfernen</translation>
    </message>
    <message>
        <location line="+25" />
        <source>Photos</source>
        <translation>Fotos</translation>
    </message>
    <message>
        <location line="+2" />
        <source>Viewer</source>
        <translation>Bildansicht</translation>
    </message>
    <message>
        <location line="+204" />
        <source>Can not open file.</source>
        <translation>Die Datei kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <location filename="../widget_device.cpp" line="-16" />
        <source>Failed to open device.</source>
        <translation>Das Gerät konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <location filename="../widget_report.cpp" line="+57" />
        <source>Data export failed.</source>
        <translation>Datenexport fehlgeschlagen.</translation>
    </message>
    <message>
        <location line="+3" />
        <source>Data export successful.</source>
        <translation>Datenexport erfolgreich.</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Kamera</translation>
    </message>
    <message>
        <source>White hot</source>
        <translation>Weiß heiß</translation>
    </message>
    <message>
        <source>Black hot</source>
        <translation>Schwarz heiß</translation>
    </message>
    <message>
        <source>Rainbow</source>
        <translation>Regenbogen</translation>
    </message>
    <message>
        <source>High contrast</source>
        <translation>Hoher Kontrast</translation>
    </message>
    <message>
        <source>Palette</source>
        <comment>colour scale of the picture</comment>
        <translation>Farbpalette</translation>
    </message>
    <message>
        <source>Pixel grid</source>
        <translation>Pixelraster</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Fit to window</source>
        <translation>An Fenster anpassen</translation>
    </message>
    <message>
        <source>Actual pixels</source>
        <translation>Originalgröße</translation>
    </message>
    <message>
        <source>%1: not found in Lib (%2)</source>
        <translation>%1: nicht in Lib gefunden (%2)</translation>
    </message>
    <message>
        <source>%1: offered by %2, but its widget is not a %3</source>
        <translation>%1: von %2 angeboten, aber sein Widget ist kein %3</translation>
    </message>
    <message>
        <source>%1 could not be loaded: %2</source>
        <translation>%1 konnte nicht geladen werden: %2</translation>
    </message>
    <message>
        <source>Kelvo cannot start: parts of its installation are missing.</source>
        <translation>Kelvo kann nicht starten: Teile der Installation fehlen.</translation>
    </message>
    <message>
        <source>Hot and cold spots</source>
        <translation>Heiß- und Kaltpunkte</translation>
    </message>
    <message>
        <source>Analysis tools</source>
        <translation>Analysewerkzeuge</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
</context>
<context>
    <name>AnalysisPanel</name>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Histogram</source>
        <translation>Histogramm</translation>
    </message>
    <message>
        <source>Isotherm</source>
        <translation>Isotherme</translation>
    </message>
    <message>
        <source>Distance along the line (pixels)</source>
        <translation>Abstand entlang der Linie (Pixel)</translation>
    </message>
    <message>
        <source>Copy data</source>
        <translation>Daten kopieren</translation>
    </message>
    <message>
        <source>Pixels</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Above</source>
        <translation>Oberhalb</translation>
    </message>
    <message>
        <source>Below</source>
        <translation>Unterhalb</translation>
    </message>
    <message>
        <source>Between</source>
        <translation>Zwischen</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperatur</translation>
    </message>
    <message>
        <source>Up to</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation>Auswählen …</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>No shot is shown.</source>
        <translation>Es ist keine Aufnahme geöffnet.</translation>
    </message>
    <message>
        <source>This shot holds no usable temperatures (its calibration is broken), so there is nothing to plot.</source>
        <translation>Diese Aufnahme enthält keine verwertbaren Temperaturen (ihre Kalibrierung ist fehlerhaft), daher gibt es nichts darzustellen.</translation>
    </message>
    <message>
        <source>Select a line to see its profile.</source>
        <translation>Wählen Sie eine Linie aus, um ihr Profil zu sehen.</translation>
    </message>
    <message>
        <source>Temperature (%1)</source>
        <translation>Temperatur (%1)</translation>
    </message>
    <message>
        <source>Whole picture</source>
        <translation>Gesamtes Bild</translation>
    </message>
    <message>
        <source>Measurement %1</source>
        <translation>Messung %1</translation>
    </message>
    <message>
        <source>At or above %1</source>
        <translation>Ab %1</translation>
    </message>
    <message>
        <source>At or below %1</source>
        <translation>Bis %1</translation>
    </message>
    <message>
        <source>From %1 to %2</source>
        <translation>Von %1 bis %2</translation>
    </message>
    <message>
        <source>%1: %2 pixels, %3 % of the picture</source>
        <translation>%1: %2 Pixel, %3 % des Bildes</translation>
    </message>
</context>
</TS>
