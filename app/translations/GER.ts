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
    <message>
        <source>Open the last folder again at start</source>
        <translation>Beim Start den zuletzt geöffneten Ordner wieder öffnen</translation>
    </message>
</context>
<context>
    <name>SelModel</name>
    <message>
        <location filename="../../core/measure/selmodel.cpp" line="+56" />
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
    <message>
        <source>ΔT</source>
        <translation>ΔT</translation>
    </message>
    <message>
        <source>Ref</source>
        <translation>Ref.</translation>
    </message>
    <message>
        <source>The reference of the ΔT column</source>
        <translation>Die Referenz der ΔT-Spalte</translation>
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
        <location filename="../../core/report/imageinfo.cpp" line="+18" />
        <location filename="../../core/report/photoreport.cpp" line="+247" />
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
        <location filename="../../core/report/photoreport.cpp" line="-112" />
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
        <location filename="../../core/report/imageinfo.cpp" line="-9" />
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
        <location filename="../../core/report/photoreport.cpp" line="-89" />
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
        <source>Camera model:</source>
        <translation>Kameramodell:</translation>
    </message>
    <message>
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
        <source>The annotations of %1 could not be read (%2); the shot is shown read-only and the file is left unchanged.</source>
        <translation>Die Anmerkungen zu %1 konnten nicht gelesen werden (%2); die Aufnahme wird schreibgeschützt gezeigt und die Datei bleibt unverändert.</translation>
    </message>
    <message>
        <source>The kept file of %1 could not be set aside: %2</source>
        <translation>Die gespeicherte Datei zu %1 konnte nicht beiseitegelegt werden: %2</translation>
    </message>
    <message>
        <source>The old kept file of %1 is now %2; the work on the shot is kept again.</source>
        <translation>Die alte gespeicherte Datei zu %1 heißt jetzt %2; die Arbeit an der Aufnahme wird wieder gespeichert.</translation>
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
        <location filename="../../core/report/reportinput.cpp" line="+9" />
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
        <source>%1: not found in Lib</source>
        <translation>%1: nicht in Lib gefunden</translation>
    </message>
    <message>
        <source>Lib is the folder %1</source>
        <translation>Lib ist der Ordner %1</translation>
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
        <source>Range</source>
        <comment>display range of the picture</comment>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>Analysis tools</source>
        <translation>Analysewerkzeuge</translation>
    </message>
    <message>
        <source>%1 could not be shown: no program for PDF files was found. Install a PDF viewer (for example Evince or Okular) to open it.</source>
        <translation>%1 konnte nicht angezeigt werden: Es wurde kein Programm für PDF-Dateien gefunden. Installieren Sie einen PDF-Betrachter (zum Beispiel Evince oder Okular), um die Datei zu öffnen.</translation>
    </message>
    <message>
        <source>Next shot</source>
        <translation>Nächste Aufnahme</translation>
    </message>
    <message>
        <source>Open with sub-folders</source>
        <translation>Mit Unterordnern öffnen</translation>
    </message>
    <message>
        <source>Previous shot</source>
        <translation>Vorige Aufnahme</translation>
    </message>
    <message>
        <source>Show the shots as a table</source>
        <translation>Die Aufnahmen als Tabelle zeigen</translation>
    </message>
    <message>
        <source>Show the shots as thumbnails</source>
        <translation>Die Aufnahmen als Miniaturen zeigen</translation>
    </message>
    <message>
        <source>The user manual &quot;%1&quot; is not installed; it belongs next to the program in %2.</source>
        <translation>Das Handbuch „%1“ ist nicht installiert; es gehört neben das Programm in %2.</translation>
    </message>
    <message>
        <source>choose the colour of the shapes</source>
        <translation>die Farbe der Messformen wählen</translation>
    </message>
    <message>
        <source>choose the language</source>
        <translation>die Sprache wählen</translation>
    </message>
    <message>
        <source>click a shape to select it</source>
        <translation>eine Messform anklicken, um sie auszuwählen</translation>
    </message>
    <message>
        <source>click to measure one point</source>
        <translation>klicken, um einen Punkt zu messen</translation>
    </message>
    <message>
        <source>close Kelvo</source>
        <translation>Kelvo schließen</translation>
    </message>
    <message>
        <source>drag to measure a round area</source>
        <translation>ziehen, um eine runde Fläche zu messen</translation>
    </message>
    <message>
        <source>drag to measure along a line</source>
        <translation>ziehen, um entlang einer Linie zu messen</translation>
    </message>
    <message>
        <source>drag to measure an area</source>
        <translation>ziehen, um eine Fläche zu messen</translation>
    </message>
    <message>
        <source>open a folder of shots</source>
        <translation>einen Ordner mit Aufnahmen öffnen</translation>
    </message>
    <message>
        <source>open the camera&apos;s card from the list of drives</source>
        <translation>die Speicherkarte der Kamera aus der Liste der Laufwerke öffnen</translation>
    </message>
    <message>
        <source>open the user manual</source>
        <translation>das Handbuch öffnen</translation>
    </message>
    <message>
        <source>remove every shape</source>
        <translation>alle Messformen entfernen</translation>
    </message>
    <message>
        <source>remove the selected shape</source>
        <translation>die ausgewählte Messform entfernen</translation>
    </message>
    <message>
        <source>save the shot as a PDF report</source>
        <translation>die Aufnahme als PDF-Bericht speichern</translation>
    </message>
    <message>
        <source>show the next shot of the list</source>
        <translation>die nächste Aufnahme der Liste zeigen</translation>
    </message>
    <message>
        <source>show the previous shot of the list</source>
        <translation>die vorige Aufnahme der Liste zeigen</translation>
    </message>
    <message>
        <source>show the version of Kelvo</source>
        <translation>die Version von Kelvo zeigen</translation>
    </message>
    <message>
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 ist bereits vorhanden. Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Data export successful: %1</source>
        <translation>Datenexport erfolgreich: %1</translation>
    </message>
    <message>
        <source>ΔT</source>
        <translation>ΔT</translation>
    </message>
    <message>
        <source>Set as reference</source>
        <translation>Als Referenz festlegen</translation>
    </message>
    <message>
        <source>Clear reference</source>
        <translation>Referenz aufheben</translation>
    </message>
    <message>
        <source>PDF file</source>
        <translation>PDF-Datei</translation>
    </message>
    <message>
        <source>Report %1</source>
        <translation>Bericht %1</translation>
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
    <message>
        <source>the picture runs from %1 to %2</source>
        <translation>das Bild reicht von %1 bis %2</translation>
    </message>
    <message>
        <source>%1%2: %3 pixels</source>
        <translation>%1%2: %3 Pixel</translation>
    </message>
    <message>
        <source>%1: no pixels; %2</source>
        <translation>%1: keine Pixel; %2</translation>
    </message>
    <message>
        <source>%1: all %2 pixels; %3</source>
        <translation>%1: alle %2 Pixel; %3</translation>
    </message>
    <message>
        <source>Type a temperature.</source>
        <translation>Geben Sie eine Temperatur ein.</translation>
    </message>
</context>
<context>
    <name>RemarkField</name>
    <message>
        <source>A remark holds at most %L1 characters; the text was not added.</source>
        <translation>Eine Bemerkung fasst höchstens %L1 Zeichen; der Text wurde nicht übernommen.</translation>
    </message>
</context>
<context>
    <name>KeptFileNotice</name>
    <message>
        <source>Read-only: the kept work cannot be read (%1) and is left as it is.</source>
        <translation>Schreibgeschützt: Die gespeicherte Arbeit ist nicht lesbar (%1) und bleibt, wie sie ist.</translation>
    </message>
    <message>
        <source>Read-only: the kept work was saved by a newer version.</source>
        <translation>Schreibgeschützt: Die gespeicherte Arbeit stammt von einer neueren Version.</translation>
    </message>
    <message>
        <source>Read-only: the shot cannot be read to keep its work (%1).</source>
        <translation>Schreibgeschützt: Die Aufnahme ist nicht lesbar, ihre Arbeit kann nicht gespeichert werden (%1).</translation>
    </message>
    <message>
        <source>Start over; keep the old file as %1.damaged</source>
        <translation>Neu beginnen; alte Datei als %1.damaged behalten</translation>
    </message>
</context>
<context>
    <name>RangeEditor</name>
    <message>
        <source>The temperature shown in the palette&apos;s coldest colour</source>
        <translation>Die Temperatur, die in der kältesten Farbe der Palette erscheint</translation>
    </message>
    <message>
        <source>The temperature shown in the palette&apos;s hottest colour</source>
        <translation>Die Temperatur, die in der wärmsten Farbe der Palette erscheint</translation>
    </message>
    <message>
        <source>Keep range</source>
        <translation>Beibehalten</translation>
    </message>
    <message>
        <source>Open the next shots in this range instead of their own, to compare them</source>
        <translation>Die nächsten Aufnahmen in diesem Bereich statt in ihrem eigenen zeigen, um sie zu vergleichen</translation>
    </message>
    <message>
        <source>Now type the other end: the range applies when both ends are typed.</source>
        <translation>Geben Sie nun das andere Ende ein: Der Bereich gilt, sobald beide Enden eingegeben sind.</translation>
    </message>
</context>
<context>
    <name>TypedRange</name>
    <message>
        <source>This shot holds no temperatures (its calibration is broken): drag the plate&apos;s handles instead.</source>
        <translation>Diese Aufnahme enthält keine Temperaturen (ihre Kalibrierung ist defekt): Ziehen Sie stattdessen die Griffe der Farbskala.</translation>
    </message>
    <message>
        <source>The low end (%1) must be below the high end (%2).</source>
        <translation>Das untere Ende (%1) muss unter dem oberen Ende (%2) liegen.</translation>
    </message>
    <message>
        <source>%1 and %2 fall on the same step of this shot (%3): type a wider range.</source>
        <translation>%1 und %2 fallen auf dieselbe Stufe dieser Aufnahme (%3): Geben Sie einen weiteren Bereich ein.</translation>
    </message>
    <message>
        <source>This shot&apos;s temperatures run from %1 to %2: the range is narrowed to them.</source>
        <translation>Die Temperaturen dieser Aufnahme reichen von %1 bis %2: Der Bereich wird auf sie eingeengt.</translation>
    </message>
    <message>
        <source>Type both ends of the range.</source>
        <translation>Geben Sie beide Enden des Bereichs ein.</translation>
    </message>
    <message>
        <source>%1 falls between this shot&apos;s steps: it shows %2, the nearest.</source>
        <translation>%1 liegt zwischen den Stufen dieser Aufnahme: Gezeigt wird %2, die nächste.</translation>
    </message>
    <message>
        <source>Kept range %1: this shot holds no temperatures (its calibration is broken), so it is shown in its own range.</source>
        <translation>Beibehaltener Bereich %1: Diese Aufnahme enthält keine Temperaturen (ihre Kalibrierung ist defekt), daher wird sie in ihrem eigenen Bereich gezeigt.</translation>
    </message>
    <message>
        <source>Kept range %1 lies outside this shot&apos;s %2: it is shown in its own range.</source>
        <translation>Der beibehaltene Bereich %1 liegt außerhalb dieser Aufnahme (%2): Sie wird in ihrem eigenen Bereich gezeigt.</translation>
    </message>
    <message>
        <source>Kept range %1; this shot reaches %2: shown %3.</source>
        <translation>Beibehaltener Bereich %1; diese Aufnahme umfasst %2: gezeigt %3.</translation>
    </message>
</context>
<context>
    <name>TemperatureEntry</name>
    <message>
        <source>&quot;%1&quot; could be read two ways: type %2 or %3, without a thousands separator.</source>
        <translation>„%1“ lässt sich zweifach lesen: Geben Sie %2 oder %3 ein, ohne Tausendertrennzeichen.</translation>
    </message>
    <message>
        <source>Use a comma for decimals: %1 (not &quot;%2&quot;).</source>
        <translation>Verwenden Sie ein Komma für Dezimalstellen: %1 (nicht „%2“).</translation>
    </message>
    <message>
        <source>Use a point for decimals: %1 (not &quot;%2&quot;).</source>
        <translation>Verwenden Sie einen Punkt für Dezimalstellen: %1 (nicht „%2“).</translation>
    </message>
    <message>
        <source>Type numbers without a thousands separator: %1 (not &quot;%2&quot;).</source>
        <translation>Geben Sie Zahlen ohne Tausendertrennzeichen ein: %1 (nicht „%2“).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a temperature: type a number such as %2.</source>
        <translation>„%1“ ist keine Temperatur: Geben Sie eine Zahl wie %2 ein.</translation>
    </message>
</context>
<context>
    <name>OpenTarget</name>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 is neither a folder nor a shot.</source>
        <translation>%1 ist weder ein Ordner noch eine Aufnahme.</translation>
    </message>
    <message>
        <source>%1 is not a shot of the camera (*.bmp).</source>
        <translation>%1 ist keine Aufnahme der Kamera (*.bmp).</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>%1 is not there.</source>
        <translation>%1 ist nicht vorhanden.</translation>
    </message>
    <message>
        <source>No folder or shot was named.</source>
        <translation>Es wurde kein Ordner und keine Aufnahme angegeben.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be read.</source>
        <translation>Der Ordner %1 kann nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>StartArguments</name>
    <message>
        <source>Unknown option: %1</source>
        <translation>Unbekannte Option: %1</translation>
    </message>
    <message>
        <source>Usage: Kelvo [PATH]
Opens PATH: a folder shows its shots, a shot opens its folder and shows the shot in the viewer.
  -h, --help     show this help
  -v, --version  show the version
</source>
        <translation>Aufruf: Kelvo [PFAD]
Öffnet PFAD: ein Ordner zeigt seine Aufnahmen, eine Aufnahme öffnet ihren Ordner und zeigt die Aufnahme im Betrachter.
  -h, --help     diese Hilfe anzeigen
  -v, --version  die Version anzeigen
</translation>
    </message>
</context>
<context>
    <name>WindowTexts</name>
    <message>
        <source>No folder opened yet</source>
        <translation>Noch kein Ordner geöffnet</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 did not open: %2</source>
        <translation>%1 wurde nicht geöffnet: %2</translation>
    </message>
    <message>
        <source>%1 holds no shots of its own, but its sub-folders do.</source>
        <translation>%1 enthält selbst keine Aufnahmen, aber seine Unterordner.</translation>
    </message>
    <message>
        <source>%1 holds no shots.</source>
        <translation>%1 enthält keine Aufnahmen.</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 in %2</translation>
    </message>
    <message>
        <source>%1 is no longer there.</source>
        <translation>%1 ist nicht mehr vorhanden.</translation>
    </message>
    <message>
        <source>%1 is not a complete shot: %2 bytes</source>
        <translation>%1 ist keine vollständige Aufnahme: %2 Bytes</translation>
    </message>
    <message>
        <source>%1 is not among the shots of its folder.</source>
        <translation>%1 ist nicht unter den Aufnahmen seines Ordners.</translation>
    </message>
    <message>
        <source>%1 shots</source>
        <translation>%1 Aufnahmen</translation>
    </message>
    <message>
        <source>1 shot</source>
        <translation>1 Aufnahme</translation>
    </message>
    <message>
        <source>Insert the camera&apos;s card, or choose Directory…</source>
        <translation>Stecken Sie die Speicherkarte der Kamera ein oder wählen Sie Ordner…</translation>
    </message>
</context>
<context>
    <name>DetailTable</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
</context>
<context>
    <name>ViewerPage</name>
    <message>
        <location filename="../viewerpage.ui" line="+1" />
        <source>Viewer Tools</source>
        <translation>Ansichtswerkzeuge</translation>
    </message>
    <message>
        <location line="+1" />
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location line="+1" />
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <location line="+1" />
        <source>Celsius ℃</source>
        <translation>Celsius ℃</translation>
    </message>
    <message>
        <location line="+1" />
        <source>Fahrenheit ℉</source>
        <translation>Fahrenheit ℉</translation>
    </message>
    <message>
        <location line="+1" />
        <source>Photo Information</source>
        <translation>Bildinformationen</translation>
    </message>
    <message>
        <location line="+1" />
        <source>Remarks</source>
        <translation>Bemerkungen</translation>
    </message>
    <message>
        <location line="+1" />
        <source>Temperature information</source>
        <translation>Messwerte</translation>
    </message>
</context>
<context>
    <name>Report</name>
    <message>
        <source>Inspection details</source>
        <translation>Prüfungsangaben</translation>
    </message>
    <message>
        <source>Company:</source>
        <translation>Firma:</translation>
    </message>
    <message>
        <source>Report number:</source>
        <translation>Berichtsnummer:</translation>
    </message>
    <message>
        <source>Inspector:</source>
        <translation>Prüfer:</translation>
    </message>
    <message>
        <source>Certification:</source>
        <translation>Zertifizierung:</translation>
    </message>
    <message>
        <source>Customer:</source>
        <translation>Kunde:</translation>
    </message>
    <message>
        <source>Site / asset:</source>
        <translation>Standort / Anlage:</translation>
    </message>
    <message>
        <source>Inspection date:</source>
        <translation>Prüfdatum:</translation>
    </message>
    <message>
        <source>Ambient air:</source>
        <translation>Umgebungsluft:</translation>
    </message>
    <message>
        <source>Humidity:</source>
        <translation>Luftfeuchte:</translation>
    </message>
    <message>
        <source>Wind:</source>
        <translation>Wind:</translation>
    </message>
    <message>
        <source>Sun:</source>
        <translation>Sonne:</translation>
    </message>
    <message>
        <source>Distance:</source>
        <translation>Abstand:</translation>
    </message>
    <message>
        <source>Conditions:</source>
        <translation>Bedingungen:</translation>
    </message>
    <message>
        <source>Thermographic inspection report</source>
        <translation>Thermografischer Prüfbericht</translation>
    </message>
    <message>
        <source>Shots: %1</source>
        <translation>Aufnahmen: %1</translation>
    </message>
    <message>
        <source>Shots</source>
        <translation>Aufnahmen</translation>
    </message>
    <message>
        <source>Shot</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>Measurements (%1)</source>
        <translation>Messungen (%1)</translation>
    </message>
    <message>
        <source>Report %1</source>
        <translation>Bericht %1</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <source>No installed font shows these characters; the report prints them as boxes: %1</source>
        <translation>Keine installierte Schrift zeigt diese Zeichen; der Bericht druckt sie als Kästchen: %1</translation>
    </message>
    <message>
        <source>Similar components</source>
        <translation>Gleichartige Bauteile</translation>
    </message>
    <message>
        <source>Over ambient air</source>
        <translation>Über Umgebungsluft</translation>
    </message>
    <message>
        <source>major discrepancy, repair immediately</source>
        <translation>schwerer Mangel, sofort instand setzen</translation>
    </message>
    <message>
        <source>deficiency, repair soon</source>
        <translation>Mangel, bald instand setzen</translation>
    </message>
    <message>
        <source>probable deficiency, repair as time permits</source>
        <translation>wahrscheinlicher Mangel, bei Gelegenheit instand setzen</translation>
    </message>
    <message>
        <source>possible deficiency, investigate</source>
        <translation>möglicher Mangel, untersuchen</translation>
    </message>
    <message>
        <source>%1 (by hand)</source>
        <translation>%1 (von Hand)</translation>
    </message>
    <message>
        <source>Findings (criteria: %1)</source>
        <translation>Befunde (Kriterien: %1)</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Class</source>
        <translation>Klasse</translation>
    </message>
    <message>
        <source>Probable cause</source>
        <translation>Wahrscheinliche Ursache</translation>
    </message>
    <message>
        <source>Recommended action</source>
        <translation>Empfohlene Maßnahme</translation>
    </message>
    <message>
        <source>Findings</source>
        <translation>Befunde</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
</context>
</TS>
