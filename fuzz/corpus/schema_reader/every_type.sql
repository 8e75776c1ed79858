-- staff
CREATE TABLE emp (
  id INT NOT NULL,
  name CHAR(20),
  age SMALLINT,
  nick VARCHAR(10),
  pay DECIMAL(10,2) NOT NULL,
  flag BIT
);
/* a second table, written against its parenthesis */
CREATE TABLE dept(id INT,
  head INTEGER NOT NULL
);
 after the end
