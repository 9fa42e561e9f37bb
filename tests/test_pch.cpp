// The owner of the test programs' shared precompiled header.
