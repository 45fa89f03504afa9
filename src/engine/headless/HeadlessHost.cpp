int fePlaceholder() { return 0; }
