#pragma once
// A grid column that shows, read-only, the description of the article whose code its field holds.

class DataSetModel;

// Column `columna` of the model (listed over the code's field) shows that code's article
// description, cut to `largo` characters when it is positive. Nothing is written to the dataset,
// so it never counts as a change; each code is read once per model.
void columna_descripcion_articulo(DataSetModel &modelo, int columna, int largo = 0);
