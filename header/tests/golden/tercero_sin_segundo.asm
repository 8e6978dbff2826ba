**********************************************************************
* ASIGNATURA: Sistemas Digitales     CUATRIM.:  Segundo         OZR  *
* TÍTULO: Practica 3          EJERCICIO: 2                           *
* AUTOR: Alumno Uno                    NP: 481        GRUPO: A1      *
* FECHA: 14/03/2024         PROFESOR: Docente                        *
**********************************************************************