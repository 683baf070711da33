// The window kit library.
