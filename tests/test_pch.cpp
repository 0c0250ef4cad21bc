// Builds the precompiled GoogleTest header that every test binary shares:
// one copy in the build folder instead of one per binary.
