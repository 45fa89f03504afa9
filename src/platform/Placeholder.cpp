// Returns 0 whenever it is called and touches no state.
int fePlatformPlaceholder() { return 0; }
