// The stock windows register themselves by class name in their own units.
