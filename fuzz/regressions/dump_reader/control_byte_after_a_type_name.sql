CREATE TYPE publ2147483648ENUM ('a', 'b');
CREATE TABLE public.t (E NAME= public.t_id_seq);
