<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Localizable</name>
    <message>
        <source>accessibilityBackButton</source>
        <extracomment>Back</extracomment>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>accessibilityClearTextButton</source>
        <extracomment>Clear text</extracomment>
        <translation>Text löschen</translation>
    </message>
    <message>
        <source>accessibilityCloseButton</source>
        <extracomment>Close</extracomment>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>accessibilityCurrencyButton</source>
        <extracomment>Currency</extracomment>
        <translation>Währung</translation>
    </message>
    <message>
        <source>accessibilityDocument</source>
        <extracomment>Document</extracomment>
        <translation>Dokument</translation>
    </message>
    <message>
        <source>accessibilityMaximumPriceSlider</source>
        <extracomment>Maximum price</extracomment>
        <translation>Höchstpreis</translation>
    </message>
    <message>
        <source>accessibilityMinimumPriceSlider</source>
        <extracomment>Minimum price</extracomment>
        <translation>Mindestpreis</translation>
    </message>
    <message>
        <source>bookedVendorLinksHeading</source>
        <extracomment>More options</extracomment>
        <translation>Weitere Optionen</translation>
    </message>
    <message>
        <source>checkoutPageBookAgainButtonLabel</source>
        <extracomment>Book again</extracomment>
        <translation>Erneut buchen</translation>
    </message>
    <message>
        <source>checkoutPageBookAgainQuestion</source>
        <extracomment>Your earlier attempt may have booked this car already. Book it again only if no confirmation has reached your email.</extracomment>
        <translation>Ihr früherer Versuch hat dieses Auto möglicherweise schon gebucht. Buchen Sie es nur dann erneut, wenn Sie keine Bestätigung per E-Mail erhalten haben.</translation>
    </message>
    <message>
        <source>checkoutPageBookingFailureNoticeTitle</source>
        <extracomment>Your booking</extracomment>
        <translation>Ihre Buchung</translation>
    </message>
    <message>
        <source>checkoutPageBookingFailedMessage</source>
        <extracomment>We could not make your booking. Please try again.</extracomment>
        <translation>Ihre Buchung konnte nicht durchgeführt werden. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>checkoutPageBookingInProgressLabel</source>
        <extracomment>Your booking is on its way.</extracomment>
        <translation>Ihre Buchung ist unterwegs.</translation>
    </message>
    <message>
        <source>checkoutPageBookingMadeMessage</source>
        <extracomment>Your booking has been made, but its details could not be shown. Your confirmation email has them.</extracomment>
        <translation>Ihre Buchung ist erfolgt, die Details können aber nicht angezeigt werden. Sie finden sie in Ihrer Bestätigungs-E-Mail.</translation>
    </message>
    <message>
        <source>checkoutPageBookingMadeWithIdMessage</source>
        <extracomment>Your booking has been made. Booking ID: %@</extracomment>
        <translation>Ihre Buchung ist erfolgt. Buchungsnummer: %@</translation>
    </message>
    <message>
        <source>checkoutPageBookingOutcomeUnknownMessage</source>
        <extracomment>We could not tell whether your booking was made. Please check your email for a confirmation before you try again.</extracomment>
        <translation>Wir konnten nicht feststellen, ob Ihre Buchung erfolgt ist. Bitte prüfen Sie Ihre E-Mails auf eine Bestätigung, bevor Sie es erneut versuchen.</translation>
    </message>
    <message>
        <source>checkoutPageBookingUnderWayMessage</source>
        <extracomment>Another booking is on its way. Please wait for its outcome before you book again.</extracomment>
        <translation>Eine andere Buchung ist bereits unterwegs. Bitte warten Sie ihr Ergebnis ab, bevor Sie erneut buchen.</translation>
    </message>
    <message>
        <source>checkoutPageCarBookedMessage</source>
        <extracomment>This car has been booked.</extracomment>
        <translation>Dieses Auto wurde gebucht.</translation>
    </message>
    <message>
        <source>checkoutPageCarBookedWithIdMessage</source>
        <extracomment>This car has been booked: booking ID %@.</extracomment>
        <translation>Dieses Auto wurde gebucht: Buchungsnummer %@.</translation>
    </message>
    <message>
        <source>checkoutPageDriverDetailsAddressCityLabel</source>
        <extracomment>City</extracomment>
        <translation>Ort</translation>
    </message>
    <message>
        <source>checkoutPageDriverDetailsAddressPostCodeLabel</source>
        <extracomment>Post code</extracomment>
        <translation>Postleitzahl</translation>
    </message>
    <message>
        <source>checkoutPageDriverDetailsAddressStateLabel</source>
        <extracomment>State</extracomment>
        <translation>Bundesland</translation>
    </message>
    <message>
        <source>checkoutPageDriverDetailsEmailLabel</source>
        <extracomment>Email</extracomment>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>checkoutPageDriverDetailsFirstNameLabel</source>
        <extracomment>First name</extracomment>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>checkoutPageDriverDetailsLastNameLabel</source>
        <extracomment>Last name</extracomment>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>checkoutPageDriverDetailsPhoneNumberLabel</source>
        <extracomment>Contact number</extracomment>
        <translation>Telefonnummer</translation>
    </message>
    <message>
        <source>checkoutPageDriverDetailsTitle</source>
        <extracomment>Driver details</extracomment>
        <translation>Angaben zum Fahrer</translation>
    </message>
    <message>
        <source>checkoutPageDriverFlightDetailsLabel</source>
        <extracomment>Flight number</extracomment>
        <translation>Flugnummer</translation>
    </message>
    <message>
        <source>checkoutPageGoToConfirmationButtonPostpay</source>
        <extracomment>Book and pay later</extracomment>
        <translation>Buchen und später bezahlen</translation>
    </message>
    <message>
        <source>checkoutPageHoldAgainButtonLabel</source>
        <extracomment>Hold again and book</extracomment>
        <translation>Erneut reservieren und buchen</translation>
    </message>
    <message>
        <source>checkoutPageHoldAgainFailedMessage</source>
        <extracomment>We could not hold this car for you again. Please try again.</extracomment>
        <translation>Das Fahrzeug konnte nicht erneut für Sie reserviert werden. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>checkoutPageHoldLapsedAfterUnknownHint</source>
        <extracomment>No confirmation? Go back to the protection options and choose "Continue to checkout" to hold the car again.</extracomment>
        <translation>Keine Bestätigung erhalten? Gehen Sie zurück zu den Schutzoptionen und wählen Sie „Weiter zur Buchung“, um das Fahrzeug erneut zu reservieren.</translation>
    </message>
    <message>
        <source>checkoutPageHoldLapsedAfterUnknownMessage</source>
        <extracomment>This car is no longer held for you. Your earlier attempt may have booked it: check your email for a confirmation before you hold it again.</extracomment>
        <translation>Dieses Fahrzeug ist nicht mehr für Sie reserviert. Ihr vorheriger Versuch hat es möglicherweise gebucht: Prüfen Sie Ihre E-Mails auf eine Bestätigung, bevor Sie es erneut reservieren.</translation>
    </message>
    <message>
        <source>checkoutPageHoldLapsedMessage</source>
        <extracomment>This car is no longer held for you. Hold it again to book it.</extracomment>
        <translation>Dieses Fahrzeug ist nicht mehr für Sie reserviert. Reservieren Sie es erneut, um es zu buchen.</translation>
    </message>
    <message>
        <source>checkoutPageLoyaltyProgramHeading</source>
        <extracomment>Add your loyalty program and earn points on your purchase</extracomment>
        <translation>Fügen Sie Ihr Treueprogramm hinzu und sammeln Sie Punkte mit Ihrer Buchung</translation>
    </message>
    <message>
        <source>checkoutPageLoyaltyProgramTitle</source>
        <extracomment>Loyalty program</extracomment>
        <translation>Treueprogramm</translation>
    </message>
    <message>
        <source>checkoutPageOptionalLabel</source>
        <extracomment>(optional)</extracomment>
        <translation>(optional)</translation>
    </message>
    <message>
        <source>checkoutPagePartnerLoyaltyTierLabel</source>
        <extracomment>Flight loyalty</extracomment>
        <translation>Vielfliegerprogramm</translation>
    </message>
    <message>
        <source>checkoutPageSummaryBundleTitle</source>
        <extracomment>Your rental protection</extracomment>
        <translation>Ihr Schutzpaket</translation>
    </message>
    <message>
        <source>checkoutPageSummaryPostPayInfoTitle</source>
        <extracomment>Pay on arrival when you pick up your vehicle</extracomment>
        <translation>Bezahlung bei Abholung des Fahrzeugs</translation>
    </message>
    <message>
        <source>checkoutPageSupplierLoyaltyTierLabel</source>
        <extracomment>Car rental loyalty</extracomment>
        <translation>Treueprogramm des Vermieters</translation>
    </message>
    <message>
        <source>checkoutPageTotalPriceLabel-postpay</source>
        <extracomment>Pay later for %lld days</extracomment>
        <translation>Später bezahlen für %lld Tage</translation>
    </message>
    <message>
        <source>checkoutScreenTitle</source>
        <extracomment>Checkout</extracomment>
        <translation>Buchung abschließen</translation>
    </message>
    <message>
        <source>confirmationPageBookingIDLabel</source>
        <extracomment>Booking ID: </extracomment>
        <translation>Buchungsnummer: </translation>
    </message>
    <message>
        <source>confirmationPageLeadDriverTitle</source>
        <extracomment>Driver details</extracomment>
        <translation>Angaben zum Fahrer</translation>
    </message>
    <message>
        <source>confirmationPageTitle</source>
        <extracomment>You're all set</extracomment>
        <translation>Alles erledigt</translation>
    </message>
    <message>
        <source>confirmationPageTitleSubText</source>
        <extracomment>We’re sending your confirmation email to &lt;strong&gt;%@&lt;/strong&gt;</extracomment>
        <translation>Wir senden Ihre Bestätigung per E-Mail an &lt;strong&gt;%@&lt;/strong&gt;</translation>
    </message>
    <message>
        <source>decreaseQuantityLabel</source>
        <extracomment>Decrease</extracomment>
        <translation>Weniger</translation>
    </message>
    <message>
        <source>documentViewerLoadFailedMessage</source>
        <extracomment>The document could not be loaded.</extracomment>
        <translation>Das Dokument konnte nicht geladen werden.</translation>
    </message>
    <message>
        <source>driverDetailsLabelName</source>
        <extracomment>Name</extracomment>
        <translation>Name</translation>
    </message>
    <message>
        <source>imageLoadErrorCancelled</source>
        <extracomment>The request was cancelled.</extracomment>
        <translation>Die Anfrage wurde abgebrochen.</translation>
    </message>
    <message>
        <source>imageLoadErrorCannotConnect</source>
        <extracomment>Could not connect to the server.</extracomment>
        <translation>Keine Verbindung zum Server möglich.</translation>
    </message>
    <message>
        <source>imageLoadErrorCannotFindHost</source>
        <extracomment>The server could not be found.</extracomment>
        <translation>Der Server wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>imageLoadErrorConnectionLost</source>
        <extracomment>The network connection was lost.</extracomment>
        <translation>Die Netzwerkverbindung wurde unterbrochen.</translation>
    </message>
    <message>
        <source>imageLoadErrorNotAPicture</source>
        <extracomment>The data is not a picture.</extracomment>
        <translation>Die Daten sind kein Bild.</translation>
    </message>
    <message>
        <source>imageLoadErrorNotConnected</source>
        <extracomment>The device is not connected to the internet.</extracomment>
        <translation>Das Gerät ist nicht mit dem Internet verbunden.</translation>
    </message>
    <message>
        <source>imageLoadErrorRedirected</source>
        <extracomment>The server sent the request on to another site.</extracomment>
        <translation>Der Server hat die Anfrage an eine andere Website weitergeleitet.</translation>
    </message>
    <message>
        <source>imageLoadErrorSecureConnection</source>
        <extracomment>A secure connection to the server could not be made.</extracomment>
        <translation>Es konnte keine sichere Verbindung zum Server hergestellt werden.</translation>
    </message>
    <message>
        <source>imageLoadErrorStatus</source>
        <extracomment>The server answered with status %lld.</extracomment>
        <translation>Der Server hat mit dem Status %lld geantwortet.</translation>
    </message>
    <message>
        <source>imageLoadErrorTimedOut</source>
        <extracomment>The request timed out.</extracomment>
        <translation>Die Zeit für die Anfrage ist abgelaufen.</translation>
    </message>
    <message>
        <source>imageLoadErrorTooLarge</source>
        <extracomment>The picture is too large.</extracomment>
        <translation>Das Bild ist zu groß.</translation>
    </message>
    <message>
        <source>imageLoadErrorUnknown</source>
        <extracomment>The picture could not be fetched.</extracomment>
        <translation>Das Bild konnte nicht abgerufen werden.</translation>
    </message>
    <message>
        <source>imageLoadErrorUnreadableAnswer</source>
        <extracomment>The server's answer could not be read.</extracomment>
        <translation>Die Antwort des Servers konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>imageLoadErrorUnsupportedAddress</source>
        <extracomment>The address is not supported.</extracomment>
        <translation>Die Adresse wird nicht unterstützt.</translation>
    </message>
    <message>
        <source>imageLoadErrorUntrustedCertificate</source>
        <extracomment>The server's certificate is not trusted.</extracomment>
        <translation>Dem Zertifikat des Servers wird nicht vertraut.</translation>
    </message>
    <message>
        <source>increaseQuantityLabel</source>
        <extracomment>Increase</extracomment>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>locationDropDownSubheadingAirport</source>
        <extracomment>Airports</extracomment>
        <translation>Flughäfen</translation>
    </message>
    <message>
        <source>locationDropDownSubheadingCity</source>
        <extracomment>City Stations</extracomment>
        <translation>Stadtstationen</translation>
    </message>
    <message>
        <source>locationDropDownSubheadingDistrict</source>
        <extracomment>Districts</extracomment>
        <translation>Stadtteile</translation>
    </message>
    <message>
        <source>locationDropDownSubheadingRailway</source>
        <extracomment>Railway Stations</extracomment>
        <translation>Bahnhöfe</translation>
    </message>
    <message>
        <source>locationDropDownSubheadingRegion</source>
        <extracomment>Regions</extracomment>
        <translation>Regionen</translation>
    </message>
    <message>
        <source>optionsBundleTitle</source>
        <extracomment>Protection options</extracomment>
        <translation>Schutzoptionen</translation>
    </message>
    <message>
        <source>optionsExtrasButtonAdd</source>
        <extracomment>Add</extracomment>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>optionsExtrasButtonCancel</source>
        <extracomment>Cancel</extracomment>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>optionsExtrasShowMoreButton</source>
        <extracomment> + Show more</extracomment>
        <translation> + Mehr anzeigen</translation>
    </message>
    <message>
        <source>optionsExtrasSubTitle</source>
        <extracomment>GPS, booster seat, and more.</extracomment>
        <translation>Navi, Kindersitz und mehr.</translation>
    </message>
    <message>
        <source>optionsExtrasTitle</source>
        <extracomment>Add-ons</extracomment>
        <translation>Extras</translation>
    </message>
    <message>
        <source>optionsPageContinueToCheckoutButtonLabel</source>
        <extracomment>Continue to checkout</extracomment>
        <translation>Weiter zur Buchung</translation>
    </message>
    <message>
        <source>rentalScreenTitle</source>
        <extracomment>Your Rental</extracomment>
        <translation>Ihre Anmietung</translation>
    </message>
    <message>
        <source>resultsEmptyMessage</source>
        <extracomment>No results found. Try again with different search criteria.</extracomment>
        <translation>Keine Ergebnisse gefunden. Versuchen Sie es mit anderen Suchkriterien erneut.</translation>
    </message>
    <message>
        <source>resultsFilterFuelPolicyTitle</source>
        <extracomment>Fuel policy</extracomment>
        <translation>Tankregelung</translation>
    </message>
    <message>
        <source>resultsFilterFuelTypeTitle</source>
        <extracomment>Fuel type</extracomment>
        <translation>Kraftstoff</translation>
    </message>
    <message>
        <source>resultsFilterMileageTitle</source>
        <extracomment>Mileage</extracomment>
        <translation>Kilometer</translation>
    </message>
    <message>
        <source>resultsFilterPriceRangeTitle</source>
        <extracomment>Price range</extracomment>
        <translation>Preisspanne</translation>
    </message>
    <message>
        <source>resultsFilterResetButton</source>
        <extracomment>Reset filters</extracomment>
        <translation>Filter zurücksetzen</translation>
    </message>
    <message>
        <source>resultsFilterSeatsTitle</source>
        <extracomment>Seats</extracomment>
        <translation>Sitze</translation>
    </message>
    <message>
        <source>resultsFilterTransmissionTypeTitle</source>
        <extracomment>Transmission</extracomment>
        <translation>Getriebe</translation>
    </message>
    <message>
        <source>resultsFilterVehicleCategoryTitle</source>
        <extracomment>Car category</extracomment>
        <translation>Fahrzeugkategorie</translation>
    </message>
    <message>
        <source>resultsFilterVendorNameTitle</source>
        <extracomment>Supplier</extracomment>
        <translation>Anbieter</translation>
    </message>
    <message>
        <source>resultsFromPriceLabel</source>
        <extracomment>Price for %lld days</extracomment>
        <translation>Preis für %lld Tage</translation>
    </message>
    <message>
        <source>resultsPageHeading</source>
        <extracomment>Choose your car</extracomment>
        <translation>Wählen Sie Ihr Fahrzeug</translation>
    </message>
    <message>
        <source>resultsSelectVehicleButton</source>
        <extracomment>View deal</extracomment>
        <translation>Angebot ansehen</translation>
    </message>
    <message>
        <source>resultsShowFiltersButton</source>
        <extracomment>Filter &amp; sort</extracomment>
        <translation>Filtern &amp; sortieren</translation>
    </message>
    <message>
        <source>resultsShowResultsButton</source>
        <extracomment>Show results</extracomment>
        <translation>Ergebnisse anzeigen</translation>
    </message>
    <message>
        <source>retryButtonTitle</source>
        <extracomment>Try again</extracomment>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>searchBarDifferentLocationLabel</source>
        <extracomment>Drop-off car to a different location</extracomment>
        <translation>Fahrzeug an einem anderen Ort zurückgeben</translation>
    </message>
    <message>
        <source>searchBarDriversAgeCheckboxLabel</source>
        <extracomment>Driver aged between %@- %@</extracomment>
        <translation>Fahrer zwischen %@ und %@ Jahren</translation>
    </message>
    <message>
        <source>searchBarDriversAgeInputLabel</source>
        <extracomment>Driver's age</extracomment>
        <translation>Alter des Fahrers</translation>
    </message>
    <message>
        <source>searchBarDropOffDateLabel</source>
        <extracomment>Drop-off date</extracomment>
        <translation>Rückgabedatum</translation>
    </message>
    <message>
        <source>searchBarDropOffLocationLabel</source>
        <extracomment>Drop-off location</extracomment>
        <translation>Rückgabeort</translation>
    </message>
    <message>
        <source>searchBarPickUpAndDropOffLocationLabel</source>
        <extracomment>Pick-up &amp; drop-off location</extracomment>
        <translation>Abhol- und Rückgabeort</translation>
    </message>
    <message>
        <source>searchBarPickUpDateLabel</source>
        <extracomment>Pick-up date</extracomment>
        <translation>Abholdatum</translation>
    </message>
    <message>
        <source>searchBarPickUpDropOffLocationPlaceholder</source>
        <extracomment>Search for location...</extracomment>
        <translation>Ort suchen …</translation>
    </message>
    <message>
        <source>searchBarPickUpTimeLabel</source>
        <extracomment>Time</extracomment>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>searchBarResidencyLabel</source>
        <extracomment>I live in</extracomment>
        <translation>Ich wohne in</translation>
    </message>
    <message>
        <source>searchBarSearchButton</source>
        <extracomment>Search</extracomment>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>showFiltersModalTitle</source>
        <extracomment>Filter &amp; sort</extracomment>
        <translation>Filtern &amp; sortieren</translation>
    </message>
    <message>
        <source>showMapModalTitle</source>
        <extracomment>Map</extracomment>
        <translation>Karte</translation>
    </message>
    <message>
        <source>showMapModalUnavailable</source>
        <extracomment>Map not available</extracomment>
        <translation>Karte nicht verfügbar</translation>
    </message>
    <message>
        <source>sortDisclosureLinkText</source>
        <extracomment>how we recommend cars.</extracomment>
        <translation>wie wir Fahrzeuge empfehlen.</translation>
    </message>
    <message>
        <source>sortDisclosureModalDescription</source>
        <extracomment>#How We Rank Search Results &amp; What Criteria is used to Rank #We will display search results from car rental brands that have a commercial agreement with the travel provider (airline/ accommodation provider) that you are booking with. #On the search results page, you can select how you want to sort the results, and you can also use filters to see only those search results that meet your chosen preferences. #If you decide not to use these features, then you’ll see our default sort order which is the Recommended Sort Order.</extracomment>
        <translation>#Wie wir Suchergebnisse ordnen und nach welchen Kriterien #Wir zeigen Suchergebnisse von Autovermietungen, die eine Geschäftsvereinbarung mit dem Reiseanbieter (Fluggesellschaft/ Unterkunftsanbieter) haben, bei dem Sie buchen. #Auf der Ergebnisseite können Sie wählen, wie die Ergebnisse sortiert werden, und mit Filtern nur die Ergebnisse anzeigen, die Ihren Wünschen entsprechen. #Wenn Sie diese Funktionen nicht nutzen, sehen Sie unsere Standardsortierung, die empfohlene Reihenfolge.</translation>
    </message>
    <message>
        <source>sortDisclosureModalLabel</source>
        <extracomment>How we pick our recommended cars</extracomment>
        <translation>So wählen wir unsere empfohlenen Fahrzeuge aus</translation>
    </message>
    <message>
        <source>sortDisclosureSubSectionModalDescription</source>
        <extracomment>#Price Sort Order - The car rental search results are sorted from lowest price to highest price. #Recommended Sort Order - The search criteria (such as date, location, duration, car category, availability) and historical booking patterns will be the basis of determining which is the most relevant car for that search.</extracomment>
        <translation>#Sortierung nach Preis - Die Suchergebnisse werden vom niedrigsten zum höchsten Preis sortiert. #Empfohlene Reihenfolge - Grundlage sind die Suchkriterien (etwa Datum, Ort, Mietdauer, Fahrzeugkategorie, Verfügbarkeit) und frühere Buchungsmuster, nach denen wir das passendste Fahrzeug für die Suche bestimmen.</translation>
    </message>
    <message>
        <source>sortDisclosureSubSectionModalLabel</source>
        <extracomment>We have two ways to order search results:</extracomment>
        <translation>Suchergebnisse lassen sich auf zwei Arten ordnen:</translation>
    </message>
    <message>
        <source>sortDisclosureText</source>
        <extracomment>Read more about </extracomment>
        <translation>Erfahren Sie mehr darüber, </translation>
    </message>
    <message>
        <source>sortSelectorLabel</source>
        <extracomment>Sort by</extracomment>
        <translation>Sortieren nach</translation>
    </message>
    <message>
        <source>summaryPickUpDropOffHeading</source>
        <extracomment>Pick-up &amp; drop-off</extracomment>
        <translation>Abholung &amp; Rückgabe</translation>
    </message>
    <message>
        <source>summaryPostPayInfoContent</source>
        <extracomment>&lt;p&gt;You will pay for your car rental and any additional extras at the desk when picking up your vehicle.&lt;/p&gt;&lt;p&gt;The renter of this car will need to present a valid credit card at pick up.&lt;/p&gt;</extracomment>
        <translation>&lt;p&gt;Sie bezahlen Ihren Mietwagen und alle zusätzlichen Extras am Schalter, wenn Sie das Fahrzeug abholen.&lt;/p&gt;&lt;p&gt;Der Mieter dieses Fahrzeugs muss bei der Abholung eine gültige Kreditkarte vorlegen.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>summaryPostPayInfoLabel</source>
        <extracomment>More info</extracomment>
        <translation>Mehr Infos</translation>
    </message>
    <message>
        <source>summaryTotalFromPriceLabel</source>
        <extracomment>Price for %lld days</extracomment>
        <translation>Gesamtpreis für %lld Tage</translation>
    </message>
    <message>
        <source>summaryTotalHeading</source>
        <extracomment>Your rental</extracomment>
        <translation>Ihre Anmietung</translation>
    </message>
    <message>
        <source>summaryTotalIncludedLabel</source>
        <extracomment>Included</extracomment>
        <translation>Inklusive</translation>
    </message>
    <message>
        <source>summaryTotalPaymentMethodLabel</source>
        <extracomment>You will pay on arrival when you pick up your vehicle.</extracomment>
        <translation>Sie bezahlen bei Abholung des Fahrzeugs.</translation>
    </message>
    <message>
        <source>summaryTotalTotalLabel</source>
        <extracomment>Total</extracomment>
        <translation>Gesamt</translation>
    </message>
    <message>
        <source>termsAndConditionsLinkTitle</source>
        <extracomment>Important info</extracomment>
        <translation>Wichtige Informationen</translation>
    </message>
    <message>
        <source>termsAndConditionsLinks-#tarvoPrivacyPolicyLink</source>
        <extracomment>Tarvo Privacy Policy</extracomment>
        <translation>Datenschutzerklärung von Tarvo</translation>
    </message>
    <message>
        <source>termsAndConditionsLinks-#tarvoTermsAndConditionsLink</source>
        <extracomment>Tarvo Platform terms of use</extracomment>
        <translation>Nutzungsbedingungen der Tarvo-Plattform</translation>
    </message>
    <message>
        <source>termsAndConditionsLinks-#vendorPrivacyPolicyLink</source>
        <extracomment>%@Privacy Policy</extracomment>
        <translation>Datenschutzerklärung von %@</translation>
    </message>
    <message>
        <source>termsAndConditionsLinksIntroText</source>
        <extracomment>I agree to the</extracomment>
        <translation>Ich akzeptiere die</translation>
    </message>
    <message>
        <source>termsAndConditionsLinksVendorTermsAndConditions</source>
        <extracomment>%@terms and conditions</extracomment>
        <translation>Mietbedingungen von %@</translation>
    </message>
    <message>
        <source>termsAndConditionsLinksWithMarketingTerms</source>
        <extracomment>I agree to the #vendorTermsAndConditionsLink and the #tarvoTermsAndConditionsLink. See the #vendorPrivacyPolicyLink and #tarvoPrivacyPolicyLink for information on the handling of your personal data.</extracomment>
        <translation>Ich akzeptiere die #vendorTermsAndConditionsLink und #tarvoTermsAndConditionsLink. Siehe #vendorPrivacyPolicyLink und #tarvoPrivacyPolicyLink mit Informationen zum Umgang mit Ihren personenbezogenen Daten.</translation>
    </message>
    <message>
        <source>termsAndConditionsModalSectionTitle_GENERAL</source>
        <extracomment>General rental terms</extracomment>
        <translation>Allgemeine Mietbedingungen</translation>
    </message>
    <message>
        <source>termsAndConditionsModalSectionTitle_SPECIFIC</source>
        <extracomment>Terms and conditions</extracomment>
        <translation>Geschäftsbedingungen</translation>
    </message>
    <message>
        <source>termsAndConditionsPrivacyPolicyLinks</source>
        <extracomment>I agree to the #vendorPrivacyPolicyLink and #tarvoPrivacyPolicyLink on the handling of my personal data.</extracomment>
        <translation>Ich akzeptiere die #vendorPrivacyPolicyLink und #tarvoPrivacyPolicyLink zum Umgang mit meinen personenbezogenen Daten.</translation>
    </message>
    <message>
        <source>totalFilteredResults</source>
        <extracomment>%lld cars available</extracomment>
        <translation>%lld Fahrzeuge verfügbar</translation>
    </message>
    <message>
        <source>validationAddressLineRequired</source>
        <extracomment>Enter an address.</extracomment>
        <translation>Geben Sie eine Adresse ein.</translation>
    </message>
    <message>
        <source>validationCityTypeRequired</source>
        <extracomment>Enter a city.</extracomment>
        <translation>Geben Sie einen Ort ein.</translation>
    </message>
    <message>
        <source>validationEmailInvalid</source>
        <extracomment>Enter a valid email address.</extracomment>
        <translation>Geben Sie eine gültige E-Mail-Adresse ein.</translation>
    </message>
    <message>
        <source>validationEmailRequired</source>
        <extracomment>Enter an email.</extracomment>
        <translation>Geben Sie eine E-Mail-Adresse ein.</translation>
    </message>
    <message>
        <source>validationFirstNameRequired</source>
        <extracomment>Enter a first name.</extracomment>
        <translation>Geben Sie einen Vornamen ein.</translation>
    </message>
    <message>
        <source>validationLastNameRequired</source>
        <extracomment>Enter a last name.</extracomment>
        <translation>Geben Sie einen Nachnamen ein.</translation>
    </message>
    <message>
        <source>validationPhoneNumberInvalid</source>
        <extracomment>Enter a valid contact number.</extracomment>
        <translation>Geben Sie eine gültige Telefonnummer ein.</translation>
    </message>
    <message>
        <source>validationPhoneNumberRequired</source>
        <extracomment>Enter a contact number.</extracomment>
        <translation>Geben Sie eine Telefonnummer ein.</translation>
    </message>
    <message>
        <source>validationPostCodeRequired</source>
        <extracomment>Enter a post code.</extracomment>
        <translation>Geben Sie eine Postleitzahl ein.</translation>
    </message>
    <message>
        <source>validationStateTypeRequired</source>
        <extracomment>Enter a state.</extracomment>
        <translation>Geben Sie ein Bundesland ein.</translation>
    </message>
    <message>
        <source>vehicleSimilarLabel</source>
        <extracomment>or similar</extracomment>
        <translation>oder ähnlich</translation>
    </message>
    <message>
        <source>vehicleSpecLabel-door-count</source>
        <extracomment>%lld doors</extracomment>
        <translation>%lld Türen</translation>
    </message>
    <message>
        <source>vehicleSpecLabel-passenger</source>
        <extracomment>%lld seats</extracomment>
        <translation>%lld Sitze</translation>
    </message>
    <message>
        <source>vehicleSpecLabelTranmissionAutomatic</source>
        <extracomment>Automatic</extracomment>
        <translation>Automatik</translation>
    </message>
    <message>
        <source>vehicleSpecLabelTranmissionManual</source>
        <extracomment>Manual</extracomment>
        <translation>Schaltgetriebe</translation>
    </message>
    <message>
        <source>vendorBookedApp</source>
        <extracomment>Download the %@app</extracomment>
        <translation>%@ App herunterladen</translation>
    </message>
    <message>
        <source>vendorBookedModify</source>
        <extracomment>Edit booking</extracomment>
        <translation>Buchung ändern</translation>
    </message>
    <message>
        <source>vendorBookedSupport</source>
        <extracomment>Contact support</extracomment>
        <translation>Support kontaktieren</translation>
    </message>
    <message>
        <source>vendorSelectedTitle</source>
        <extracomment>Supplied by %@for you</extracomment>
        <translation>Für Sie bereitgestellt von %@</translation>
    </message>
    <message>
        <source>yourRentalScreenContinueButtonLabel</source>
        <extracomment>Continue to protection</extracomment>
        <translation>Weiter zu den Schutzoptionen</translation>
    </message>
</context>
</TS>
