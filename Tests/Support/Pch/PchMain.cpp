// Builds the precompiled header that the test programs linking the platform share.
