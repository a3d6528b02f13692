<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Localizable</name>
    <message>
        <source>Select dates</source>
        <translation>Zeitraum auswählen</translation>
    </message>
    <message>
        <source>Select Time</source>
        <translation>Uhrzeit auswählen</translation>
    </message>
    <message>
        <source>Failed to load image: %@</source>
        <translation>Bild konnte nicht geladen werden: %@</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>%@</source>
        <translation>%@</translation>
    </message>
    <message>
        <source>%@ %@</source>
        <translation>%@ %@</translation>
    </message>
    <message>
        <source>%@ %@ %@</source>
        <translation>%@ %@ %@</translation>
    </message>
    <message>
        <source>%@ (%@)</source>
        <translation>%@ (%@)</translation>
    </message>
    <message>
        <source>%@ %@ - %@ %@</source>
        <translation>%@ %@ - %@ %@</translation>
    </message>
</context>
</TS>
