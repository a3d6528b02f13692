<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Localizable</name>
    <message>
        <source>searchBarSearchButton</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>vehicleSpecLabel-door-count</source>
        <translation>%lld Türen</translation>
    </message>
    <message>
        <source>vehicleSpecLabel-passenger</source>
        <translation>%lld Sitze</translation>
    </message>
    <message>
        <source>resultsFromPriceLabel</source>
        <translation>Preis für %lld Tage</translation>
    </message>
    <message>
        <source>summaryTotalFromPriceLabel</source>
        <translation>Gesamtpreis für %lld Tage</translation>
    </message>
    <message>
        <source>totalFilteredResults</source>
        <translation>%lld Fahrzeuge verfügbar</translation>
    </message>
    <message>
        <source>searchBarDriversAgeCheckboxLabel</source>
        <translation>Fahrer zwischen %@ und %@ Jahren</translation>
    </message>
    <message>
        <source>vendorSelectedTitle</source>
        <translation>Für Sie bereitgestellt von %@</translation>
    </message>
</context>
</TS>
