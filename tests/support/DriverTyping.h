#pragma once

namespace tarvo::test {

class QuickHarness;

// Types the driver Anne Byrne (anne@example.ie, +353 871234567, flight "EI 123") into the
// checkout's form on screen as a traveller would: Return through the names and the e-mail, a
// tap into the dialing code and the flight, and a tap beside the form at the end.
void typeDriver(QuickHarness &harness);

// A tap beside the form's title, where no control takes it: the field being typed is left.
void tapBesideDriverForm(QuickHarness &harness);

} // namespace tarvo::test
