// The TRNSYS input file (.air) of the project: its airflow network for the transient
// building-systems simulator, with the numbering of the inputs it supplies and the outputs
// it can report.
#pragma once

// Writes "<project>.air" in the project's folder. 0 written; 1 refused or not written
// (reported). The caller renumbers the model first.
int write_trnsys_file();
